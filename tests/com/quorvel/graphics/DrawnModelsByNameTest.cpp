// Scripts hand the drawing context, labels and frame animations the game's
// font and animation objects themselves, and read back those very objects,
// though the drawing holds them only as font faces and frame strips.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/settings/EngineSettings.h"

namespace {

using quorvel::graphics::BitmapAnimation;
using quorvel::graphics::G;
using quorvel::graphics::fonts::BitmapFont;
using quorvel::graphics::fonts::Label;
using quorvel::models::Font;
using quorvel::models::actor::Animation;
using quorvel::models::actor::Sprite;
using runtime::Dynamic;

// Engine settings, animations and the drawing context keep static state, so the fixture clears it
// on both sides of a test; a font or scale left by one test cannot reach the next.
class DrawnModelsByNameTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    quorvel::settings::EngineSettings::resetStatics();
    Animation::resetStatics();
    G::resetStatics();
  }
  // Undoes SetUp in the reverse order: the drawing context first, the game data last.
  void TearDown() override {
    G::resetStatics();
    Animation::resetStatics();
    quorvel::settings::EngineSettings::resetStatics();
    GameDataTest::TearDown();
  }
  // A font resource of an inactive atlas, with an empty bitmap font of its own.
  static std::shared_ptr<Font> font(int id) {
    auto f = std::make_shared<Font>(id, 2, "Test", false);
    // A bitmap font object made for this resource alone lets the label test tell by pointer
    // comparison which resource the label took its font from.
    f->font = std::make_shared<BitmapFont>();
    return f;
  }
  // Returns the text of a thrown runtime::Error. A call that throws nothing gives "no error", so a
  // missing exception shows up as a text mismatch; exceptions of other types pass through and fail
  // the test.
  static std::string errorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const runtime::Error& e) {
      return e.isText() ? e.value().toString() : "not a text error";
    }
    return "no error";
  }
};

TEST_F(DrawnModelsByNameTest, TheContextTakesAFontResourceAndGivesBackTheSameResource) {
  auto g = std::make_shared<G>();
  const Dynamic context(g);
  auto f = font(7);
  const Dynamic args[] = {Dynamic(f)};
  context.callMethod("setFont", args);
  // Compares pointers, so a copy of the font with equal fields would fail here and on the next
  // line.
  EXPECT_EQ(g->font, f);
  EXPECT_EQ(context.get("font").asObject(), f);
  EXPECT_EQ(context.get("font").get("name").toString(), "Test");

  const Dynamic standard = context.get("defaultFont");
  ASSERT_TRUE(standard.as<Font>()) << "the default font is a font resource";
  EXPECT_TRUE(standard.get("isDefault").toBool());
  // Font 7 is still set at this point, so finding the default font afterwards proves that the
  // assignment by name took effect.
  context.set("font", standard);
  EXPECT_EQ(g->font, g->defaultFont);
}

TEST_F(DrawnModelsByNameTest, TheCacheKeyByNameReadsTheResourcesIDAsItIsNow) {
  auto g = std::make_shared<G>();
  auto f = font(7);
  const Dynamic args[] = {Dynamic("Hi"), Dynamic(f), Dynamic(1.0)};
  // The key joins text, font ID, opacity, letter spacing and engine scale with colons: "Hi", 7, 1,
  // 0 and 1.
  EXPECT_EQ(Dynamic(g).callMethod("getCacheKey", args).toString(), "Hi:7:1:0:1");
  // Changing the ID between two otherwise equal calls shows that the key is built from the live
  // resource and not from a number kept since the first call.
  Dynamic(f).set("ID", Dynamic(9));
  EXPECT_EQ(Dynamic(g).callMethod("getCacheKey", args).toString(), "Hi:9:1:0:1");
}

TEST_F(DrawnModelsByNameTest, AnObjectThatIsNoFontIsABadCastAndNullChangesNothing) {
  auto g = std::make_shared<G>();
  const Dynamic context(g);
  // A real object of another class, so that the failure comes from the cast and not from a null.
  const Dynamic notAFont[] = {Dynamic(std::make_shared<G>())};
  EXPECT_EQ(errorOf([&] { context.callMethod("setFont", notAFont); }), "Bad Cast");
  EXPECT_EQ(errorOf([&] { context.set("font", notAFont[0]); }), "Bad Cast");
  const Dynamic key[] = {Dynamic("Hi"), notAFont[0], Dynamic(1.0)};
  EXPECT_EQ(errorOf([&] { context.callMethod("getCacheKey", key); }), "Bad Cast");
  const Dynamic none[] = {Dynamic()};
  context.callMethod("setFont", none);
  // No font was ever set successfully, so this also shows that the refused calls above left the
  // default font in place.
  EXPECT_EQ(g->font, g->defaultFont);
}

TEST_F(DrawnModelsByNameTest, ALabelTakesTheResourcesBitmapFontAndGivesBackTheResource) {
  auto label = std::make_shared<Label>();
  const Dynamic l(label);
  auto f = font(8);
  l.set("quorvelFont", Dynamic(f));
  // The label draws with the bitmap font inside the resource, yet the getter below must return the
  // resource itself, so the label has to keep track of both.
  EXPECT_EQ(label->_font, f->font);
  EXPECT_EQ(l.get("quorvelFont").asObject(), f);
  const Dynamic notAFont[] = {Dynamic(std::make_shared<G>())};
  EXPECT_EQ(errorOf([&] { l.callMethod("set_quorvelFont", notAFont); }), "Bad Cast");
  EXPECT_EQ(l.get("quorvelFont").asObject(), f) << "left as it was";
}

TEST_F(DrawnModelsByNameTest, AFrameAnimationMadeByNameFromAnAnimationShowsThatAnimationAsItsModel) {
  // Atlas 2 of the fixture game is not active: no pictures load.
  auto sprite = std::make_shared<Sprite>(60, 2, "Clock", 0, false);
  auto model = std::make_shared<Animation>(0, "Run", sprite, Animation::Hitboxes{}, Animation::Fixtures{}, true, false,
                                           64, 16, 0.0, 0.0, std::vector<int32_t>{100, 50}, 2, 2, 1);
  const Dynamic args[] = {Dynamic(model)};
  // Creates the object through its class, as a script would. A result of another type becomes null
  // here and stops the test at the assertion.
  auto animation = std::dynamic_pointer_cast<BitmapAnimation>(BitmapAnimation::staticClass().create(args));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->model, model);
  EXPECT_EQ(animation->getNumFrames(), 2);
  // Read by name, the model must be the same Animation object, with its own fields such as
  // animName still reachable.
  const Dynamic shown = Dynamic(animation).get("model");
  EXPECT_EQ(shown.asObject(), model);
  EXPECT_EQ(shown.get("animName").toString(), "Run");

  const Dynamic notAnAnimation[] = {Dynamic(std::make_shared<G>())};
  EXPECT_EQ(errorOf([&] { BitmapAnimation::staticClass().create(notAnAnimation); }), "Bad Cast");
}

}  // namespace
