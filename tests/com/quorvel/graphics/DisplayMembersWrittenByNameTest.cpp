// What a script writes by name into the display classes' members: null, or
// a value of the wrong kind, where the class needs an object is a text error
// at the write, and the operation that reads the member afterwards goes on;
// where null has a meaning of its own the write is taken and is harmless.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/graphics/transitions/SlideTransition.h"
#include "com/quorvel/input/Joystick.h"
#include "com/quorvel/input/JoystickButton.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/scene/ScrollingBitmap.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/Graphics.h"
#include "kit/tween/Actuate.h"
#include "kit/xml/Xml.h"
#include "runtime/Error.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::graphics::G;
using quorvel::input::Joystick;
using runtime::Dynamic;
using testing_support::errorOf;

// One write by name and what has to hold around it: make builds the target, written goes into
// member, writeError is the whole expected text, and use then runs the operation that reads the
// member.
struct WriteCase {
  std::string what;
  // A function and not a ready object, so each case starts from a target no earlier case has
  // written to.
  std::function<Dynamic()> make;
  const char* member;
  Dynamic written;
  std::string writeError;  // "" when the write is taken
  // What read the member without a test before: it must go on after the write.
  std::function<void(const Dynamic&)> use;
};

// Calls through the Dynamic by method name, so the operations take the same route as the writes.
Dynamic call(const Dynamic& target, const char* method, std::vector<Dynamic> args = {}) {
  return target.callMethod(method, args);
}

// The text must match in full, so it is built in one place from the member and the class name as
// scripts see it.
std::string cannotBeNull(const char* member, const char* cls) {
  return std::string("Field ") + member + " of " + cls + " cannot be null";
}

// Joysticks and the text cache are reached through statics, so they are reset before and after
// each test. TearDown undoes SetUp in reverse order and leaves the game data until last.
class DisplayMembersWrittenByNameTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    quorvel::settings::EngineSettings::resetStatics();
    G::resetStatics();
    Joystick::resetStatics();
  }
  void TearDown() override {
    kit::Actuate::resetStatics();
    Joystick::resetStatics();
    G::resetStatics();
    quorvel::settings::EngineSettings::resetStatics();
    GameDataTest::TearDown();
  }
  // Each call makes a new opaque white picture of 4 by 4.
  static kit::BitmapDataPtr pixels() { return std::make_shared<kit::BitmapData>(4, 4, true, 0xFFFFFFFF); }
  // A font resource whose glyph "H" draws 4 by 5 pixels.
  static quorvel::models::FontPtr textFont() {
    // Character 72 is "H", the only glyph in this font, which is why the drawing cases draw just
    // that letter.
    auto font = std::make_shared<quorvel::models::Font>(7, 2, "Test", false);
    font->font = std::make_shared<quorvel::graphics::fonts::BitmapFont>();
    font->font->loadAngelCode(std::make_shared<kit::BitmapData>(4, 5, true, 0xFFFFFFFF),
                              kit::Xml::parse(R"(<font><chars>
        <char id="72" x="0" y="0" width="4" height="5" xadvance="4"/></chars></font>)"));
    // The same scale of 1 is passed to getCacheKey below, so the key found there is the one this
    // font draws under.
    font->fontScale = 1;
    return font;
  }
  // A drawing context with graphics to draw into, drawing in the test font.
  std::shared_ptr<G> context() {
    // A context needs both parts before drawString can run: graphics to draw into and a font to
    // draw with.
    auto g = std::make_shared<G>();
    g->graphics = std::make_shared<kit::Graphics>();
    g->setFont(textFont());
    return g;
  }
};

// Runs each case in the same steps: make the target, note the member, write, compare the error,
// then use the target. The last step matters most, since a refusal is worth little if the object
// no longer works after it.
TEST_F(DisplayMembersWrittenByNameTest, NullAndWrongKindsAreTextErrorsAtTheWriteAndNothingBreaksAfter) {
  testing_support::TraceCapture quiet;  // the test game has no joystick images
  const char* const SCROLLING = "com.quorvel.models.scene.ScrollingBitmap";
  // Scripts know this class under a models path although its C++ type is in quorvel::input; the
  // error text carries the script name.
  const char* const JOYSTICK = "com.quorvel.models.Joystick";
  const char* const CONTEXT = "com.quorvel.graphics.G";
  const char* const SLIDE = "com.quorvel.graphics.transitions.SlideTransition";
  const auto scrolling = [] {
    // Parallax, so that every update lays all nine copies out.
    return Dynamic(std::make_shared<quorvel::models::scene::ScrollingBitmap>(pixels(), 5, 5, 0.5, 0.5));
  };
  const auto update = [](const Dynamic& s) { call(s, "update", {250, 250, 10}); };
  // Adds joystick 1 for every case and fetches it back by its number, so the write goes to the
  // registered joystick that getJoystickCenter is asked about below.
  const auto joystick = [] {
    Joystick::addJoystick(1, 100, 100);
    return Dynamic(Joystick::get(1));
  };
  // Asks for the centre, then presses at 100, 100, drags 40 to the right and lets go there, so the
  // joystick is taken through a whole gesture after the write.
  const auto pressAndRelease = [](const Dynamic& j) {
    Joystick::staticClass().callStatic("getJoystickCenter", std::vector<Dynamic>{1});
    call(j, "onBegin", {100, 100, 0});
    call(j, "onMove", {140, 100, 0});
    call(j, "onEnd", {140, 100, 0});
  };
  const auto drawText = [](const Dynamic& g) { call(g, "drawString", {"H", 0, 0}); };
  const auto drawImage = [](const Dynamic& g) { call(g, "drawImage", {Dynamic(pixels()), 1, 2}); };
  // Declared outside the makers because the target of that case is only the cache entry, while its
  // use needs the context that drew it.
  std::shared_ptr<G> cached;  // the context whose text cache the TemporaryImage rows write into
  // Drawing "H" once puts an entry into the static cache. The key made from the same text, font
  // and scale finds it, and drawing "H" again afterwards goes back to that entry.
  const auto cachedText = [&] {
    cached = context();
    cached->drawString("H", 0, 0);
    return G::staticClass().getStatic("drawnStringCache").get(cached->getCacheKey("H", *cached->font, 1));
  };
  const auto slide = [] {
    return Dynamic(std::make_shared<quorvel::graphics::transitions::SlideTransition>(nullptr, nullptr, 1, "up"));
  };
  // Takes the transition through its life in order: start, one draw with a null argument, cleanup.
  const auto slideThrough = [](const Dynamic& t) {
    call(t, "start");
    call(t, "draw", {Dynamic()});
    call(t, "cleanup");
  };
  const auto pass = [] {
    return Dynamic(std::make_shared<quorvel::graphics::shaders::PostProcess>(nullptr, "void main() {}", true));
  };
  // Sets a uniform and reads it back, so the map is used for writing as well as reading.
  const auto readUniforms = [](const Dynamic& p) {
    call(p, "setUniform", {"uTime", 1});
    call(p, "getUniform", {"uTime"});
  };

  // Filled in two steps: the nine image members differ only in their names and come from a loop,
  // the rest are written out.
  std::vector<WriteCase> cases;
  for (const char* copy : {"image1", "image2", "image3", "image4", "image5", "image6", "image7", "image8", "image9"})
    cases.push_back({std::string(copy) + " null", scrolling, copy, Dynamic(), cannotBeNull(copy, SCROLLING), update});
  // Null and a wrong kind fail differently. For a member that holds an object, null gives a text
  // naming the field, while another class or a number gives the general runtime::BAD_CAST. The
  // uniforms map and the button's list have texts of their own that say what they take. The last
  // rows expect an empty error: there null is a valid value, and the use shows that the class
  // copes with it.
  const std::vector<WriteCase> others = {
      {"image4 an image's pixels", scrolling, "image4", Dynamic(pixels()), runtime::BAD_CAST, update},
      {"image7 a number", scrolling, "image7", Dynamic(3), runtime::BAD_CAST, update},
      {"joystick centre null", joystick, "center", Dynamic(), cannotBeNull("center", JOYSTICK), pressAndRelease},
      {"joystick centre a rectangle", joystick, "center", Dynamic(std::make_shared<kit::Rectangle>()),
       runtime::BAD_CAST, pressAndRelease},
      {"joystick base null", joystick, "outerImage", Dynamic(), cannotBeNull("outerImage", JOYSTICK), pressAndRelease},
      {"joystick knob an image's pixels", joystick, "innerImage", Dynamic(pixels()), runtime::BAD_CAST,
       pressAndRelease},
      {"drawing matrix null", [&] { return Dynamic(context()); }, "mtx", Dynamic(), cannotBeNull("mtx", CONTEXT),
       drawText},
      {"drawing matrix a point", [&] { return Dynamic(context()); }, "mtx", Dynamic(std::make_shared<kit::Point>()),
       runtime::BAD_CAST, drawImage},
      {"drawing point null", [&] { return Dynamic(context()); }, "point", Dynamic(), cannotBeNull("point", CONTEXT),
       drawImage},
      {"drawing rectangle null", [&] { return Dynamic(context()); }, "rect", Dynamic(), cannotBeNull("rect", CONTEXT),
       // as an actor's image drawing uses it
       [](const Dynamic& g) { g.as<G>()->rect->setTo(0, 0, 4, 4); }},
      {"second drawing rectangle null", [&] { return Dynamic(context()); }, "rect2", Dynamic(),
       cannotBeNull("rect2", CONTEXT), [](const Dynamic& g) { g.get("rect2").set("x", 1); }},
      {"second drawing point null", [&] { return Dynamic(context()); }, "point2", Dynamic(),
       cannotBeNull("point2", CONTEXT), [](const Dynamic& g) { g.get("point2").set("x", 1); }},
      {"default font null", [&] { return Dynamic(context()); }, "defaultFont", Dynamic(),
       cannotBeNull("defaultFont", CONTEXT),
       [](const Dynamic& g) {
         // Goes back to the default font, so the check after it would find nothing if the null had
         // been stored.
         call(g, "resetFont");
         EXPECT_TRUE(g.get("font").as<quorvel::models::Font>()) << "the default font is still there";
       }},
      {"default font a bitmap", [&] { return Dynamic(context()); }, "defaultFont",
       Dynamic(std::make_shared<kit::Bitmap>(pixels())), runtime::BAD_CAST, drawText},
      {"cached text image null", cachedText, "img", Dynamic(),
       cannotBeNull("img", "com.quorvel.graphics._G.TemporaryImage"),
       [&](const Dynamic&) { cached->drawString("H", 0, 0); }},
      {"slide's old scene matrix null", slide, "oldSceneMatrix", Dynamic(), cannotBeNull("oldSceneMatrix", SLIDE),
       slideThrough},
      {"slide's new scene matrix a point", slide, "newSceneMatrix", Dynamic(std::make_shared<kit::Point>()),
       runtime::BAD_CAST, slideThrough},
      {"uniforms null", pass, "uniforms", Dynamic(),
       "Field uniforms of com.quorvel.graphics.shaders.PostProcess takes a map of uniform records, not null",
       readUniforms},
      {"uniforms a list", pass, "uniforms", Dynamic::array({1, 2}),
       "Field uniforms of com.quorvel.graphics.shaders.PostProcess takes a map of uniform records, not Array",
       readUniforms},
      {"joystick button's decoding null", [] { return Dynamic(quorvel::input::JoystickButton::fromID("0, 3")); }, "a",
       Dynamic(), "Field a of com.quorvel.JoystickButton takes a list of numbers, not null",
       [](const Dynamic& b) { EXPECT_EQ(b.get("a").length(), 3u); }},
      // Null means something here: taken, and harmless.
      {"label bitmap font null", [] { return Dynamic(std::make_shared<quorvel::graphics::fonts::Label>(nullptr)); },
       "font", Dynamic(), "",
       [](const Dynamic& l) {
         // The text is set only after the font is gone, so update() has something to lay out and
         // no bitmap font to do it with.
         l.set("text", "H");
         call(l, "update");
       }},
      {"label font resource null", [] { return Dynamic(std::make_shared<quorvel::graphics::fonts::Label>(nullptr)); },
       "quorvelFont", Dynamic(), "", [](const Dynamic& l) { call(l, "updateScale"); }},
      {"image anchor null",
       [] { return Dynamic(std::make_shared<quorvel::graphics::BitmapWrapper>(std::make_shared<kit::Bitmap>())); },
       "cacheParentAnchor", Dynamic(), "", [](const Dynamic& w) { call(w, "updatePosition"); }},
      {"drawing font null", [&] { return Dynamic(context()); }, "font", Dynamic(), "", drawText},
      {"drawing actor null", [&] { return Dynamic(context()); }, "actor", Dynamic(), "",
       [](const Dynamic& g) {
         // Switched on while the actor is null, so moveTo and drawLine have to manage without one.
         g.set("drawActor", true);
         call(g, "moveTo", {1, 1});
         call(g, "drawLine", {0, 0, 1, 1});
       }},
  };
  cases.insert(cases.end(), others.begin(), others.end());

  for (const auto& c : cases) {
    // Names the case in any failure below, including those raised inside a case's own use
    // function.
    SCOPED_TRACE(c.what);
    const Dynamic target = c.make();
    // Read before the write, as there is no other record of what a new target holds.
    const Dynamic before = target.get(c.member);
    // errorOf gives an empty string when nothing is thrown, so one comparison covers both refused
    // and accepted writes.
    EXPECT_EQ(errorOf([&] { target.set(c.member, c.written); }), c.writeError);
    // Lists are read as new copies: compared by their text.
    if (!c.writeError.empty()) {
      EXPECT_TRUE(before.isArray() ? target.get(c.member).toString() == before.toString()
                                   : target.get(c.member) == before)
          << "a refused write changes nothing";
    }
    // Runs after refused and accepted writes alike: in both cases the object must still do its
    // work without an error.
    EXPECT_EQ(errorOf([&] { c.use(target); }), "");
  }
}

}  // namespace
