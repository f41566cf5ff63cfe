/*
 * Runs the static helpers of Utils against small known inputs: arithmetic, objects moved through
 * their x and y fields, colours, lists and maps, the timer, files, display trees and the sound
 * settings. Arguments of loose type go in as Dynamic, many of them built by the two functions
 * below. Utils keeps some state in statics that outlive a test, so the volume and pan tests call
 * resetStatics before their first check and again before they end. The timer and the working
 * folder belong to the whole process too, and the tests that change them put something else in
 * their place before they finish.
 */
#include "com/quorvel/utils/Utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "kit/Lib.h"
#include "kit/media/SoundTransform.h"
#include "runtime/Class.h"
#include "runtime/Error.h"

namespace {

using quorvel::utils::Utils;
using runtime::Dynamic;

Dynamic list(std::vector<Dynamic> items) { return Dynamic::array(std::move(items)); }

// A plain string map is enough for the helpers that move things, because they reach x and y by
// name; a sprite in a Dynamic works as well.
Dynamic xy(double x, double y) {
  auto o = Dynamic::stringMap();
  o.set("x", x);
  o.set("y", y);
  return o;
}

TEST(UtilsTest, ArithmeticCases) {
  struct Case {
    double got, want;
  };
  // The bounds of clamp may come in either order: 5 and 1 limit 0 to 1 and 9 to 5. The angle for
  // (0, -1) is 270 rather than -90, so results stay positive. Distances to rectangles come from
  // the gaps on each axis: (13, 14) is 3 and 4 outside a 10 by 10 box, which gives 5, while a
  // point inside or an edge that touches gives 0.
  const std::vector<Case> cases = {
      {Utils::clamp(2, 5, 1), 2},
      {Utils::clamp(0, 5, 1), 1},
      {Utils::clamp(9, 5, 1), 5},
      {Utils::clamp(5, 0, 3), 3},
      {Utils::clamp(-1, 3, 0), 0},
      {Utils::approach(0, 10, 3), 3},
      {Utils::approach(9, 10, 3), 10},
      {Utils::approach(10, 10, 3), 10},
      {Utils::approach(5, 0, 2), 3},
      {Utils::lerp(2, 4, 0.5), 3},
      {Utils::scale(5, 0, 10, 0, 100), 50},
      {Utils::scaleClamp(20, 0, 10, 0, 100), 100},
      {double(Utils::sign(-0.5)), -1},
      {double(Utils::sign(0)), 0},
      {Utils::angle(0, 0, 0, -1), 270},
      {Utils::angle(0, 0, 1, 0), 0},
      {Utils::distance(0, 0, 3, 4), 5},
      {Utils::distanceSquared(3, 4), 25},
      {Utils::distanceRectPoint(5, 5, 0, 0, 10, 10), 0},
      {Utils::distanceRectPoint(13, 14, 0, 0, 10, 10), 5},
      {Utils::distanceRectPoint(-2, 5, 0, 0, 10, 10), 2},
      {Utils::distanceRectPoint(5, 12, 0, 0, 10, 10), 2},
      {Utils::distanceRects(0, 0, 10, 10, 10, 0, 5, 5), 0},
      {Utils::distanceRects(0, 0, 10, 10, 13, 14, 5, 5), 5},
      {Utils::distanceRects(0, 0, 10, 10, 2, 15, 5, 5), 5},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_NEAR(cases[i].got, cases[i].want, 1e-9) << "case " << i;
  EXPECT_TRUE(Utils::toBoolean(Dynamic("true")));
  // Only the text converts here; the number 1 is not taken as true.
  EXPECT_FALSE(Utils::toBoolean(Dynamic(1)));
}

// Compared exactly, because DEG differs from 180 divided by pi at the twelfth decimal and RAD from
// its inverse at the fifteenth. Computing them from pi instead would change results and fail here.
TEST(UtilsTest, ConversionConstantsAreTheGivenOnes) {
  EXPECT_EQ(Utils::DEG, 57.29577951308402);
  EXPECT_EQ(Utils::RAD, 0.01745329251994278);
}

TEST(UtilsTest, MovingObjectsByName) {
  auto o = xy(0, 0);
  // The target is 5 away, so a step of 10 lands on it and does not overshoot.
  Utils::stepTowards(o, 3, 4, 10);
  EXPECT_DOUBLE_EQ(o.get("x").toFloat(), 3);
  EXPECT_DOUBLE_EQ(o.get("y").toFloat(), 4);
  o = xy(0, 0);
  // A step of 1 along a distance of 5 covers a fifth of each axis: 3/5 and 4/5.
  Utils::stepTowards(o, 3, 4, 1);
  EXPECT_NEAR(o.get("x").toFloat(), 0.6, 1e-12);
  EXPECT_NEAR(o.get("y").toFloat(), 0.8, 1e-12);

  o = xy(10, 0);
  // The last argument is the longest distance allowed: 10 away is pulled in to 4, and with a limit
  // of 20 the object stays at 4.
  Utils::anchorTo(o, xy(0, 0), 4);
  EXPECT_NEAR(o.get("x").toFloat(), 4, 1e-12);
  Utils::anchorTo(o, xy(0, 0), 20);
  EXPECT_NEAR(o.get("x").toFloat(), 4, 1e-12);

  o = xy(1, 0);
  Utils::rotateAround(o, xy(0, 0), 90);
  // The cosine of 90 degrees is not exactly zero in floating point, so the expected value is
  // computed with the same RAD constant.
  EXPECT_DOUBLE_EQ(o.get("x").toFloat(), std::cos(90 * Utils::RAD));
  EXPECT_DOUBLE_EQ(o.get("y").toFloat(), std::sin(90 * Utils::RAD));

  o = xy(-5, 50);
  // The last argument is a margin inside the rectangle, which leaves 0 + 2 to 20 - 2 on each axis.
  Utils::clampInRect(o, 0, 0, 20, 20, 2);
  EXPECT_DOUBLE_EQ(o.get("x").toFloat(), 2);
  EXPECT_DOUBLE_EQ(o.get("y").toFloat(), 18);

  auto sprite = std::make_shared<kit::Sprite>();
  // Length 2 at 180 degrees from the offset (1, 1) gives x = 1 - 2 = -1 and leaves y at 1.
  Utils::angleXY(Dynamic(sprite), 180, 2, 1, 1);
  EXPECT_NEAR(sprite->x, -1, 1e-12);
  EXPECT_NEAR(sprite->y, 1, 1e-12);
}

TEST(UtilsTest, Colours) {
  EXPECT_EQ(Utils::getColorRGB(0x12, 0x34, 0x56), 0x123456);
  // 256 shifted up by 8 bits is 0x10000, so an excess in green spills into red. Callers must keep
  // each part within 0 to 255.
  EXPECT_EQ(Utils::getColorRGB(0, 256, 0), 0x010000);  // no masking
  EXPECT_EQ(Utils::getRed(0x123456), 0x12);
  EXPECT_EQ(Utils::getBlue(0x123456), 0x56);
  EXPECT_EQ(Utils::convertColor(-1), 0xFFFFFF);
  EXPECT_EQ(Utils::convertColor(5), 5);
  // A colour with full alpha is negative as a 32-bit signed integer, and opaque white is exactly
  // -1.
  const int32_t black = static_cast<int32_t>(0xFF000000u), white = -1;
  // Half of 255 is 127.5, which is cut down to 127 (0x7F); alpha is 255 at both ends and stays
  // there.
  EXPECT_EQ(static_cast<uint32_t>(Utils::colorLerp(black, white, 0.5)), 0xFF7F7F7Fu);
  EXPECT_EQ(Utils::colorLerp(black, white), white);
  EXPECT_EQ(Utils::colorLerp(black, white, 0), black);
}

TEST(UtilsTest, ListsAndMaps) {
  auto values = list({1, 2, 1, 3});
  // Both 1s go, not just the first.
  Utils::removeValueFromArray(values, 1);
  EXPECT_EQ(values.toString(), "[2,3]");
  EXPECT_TRUE(Utils::contains(list({1, 2}), 2));
  EXPECT_FALSE(Utils::contains(Dynamic(), 2));
  EXPECT_EQ(Utils::indexOf(list({}), 5), -1);
  const auto options = list({1, 2, 3});
  // The flag chooses between stopping at the end of the list and wrapping round, and wrapping is
  // the default.
  EXPECT_EQ(Utils::next(3, options, false), Dynamic(3));
  EXPECT_EQ(Utils::next(3, options), Dynamic(1));
  EXPECT_EQ(Utils::prev(1, options), Dynamic(3));
  EXPECT_EQ(Utils::prev(1, options, false), Dynamic(1));
  // A value that is not among the options gives the first one, which agrees with an index of -1
  // moved on by one.
  EXPECT_EQ(Utils::next(9, options), Dynamic(1));
  EXPECT_TRUE(Utils::next(1, list({})).isNull());
  EXPECT_EQ(Utils::swap(1, 1, 2), Dynamic(2));
  EXPECT_EQ(Utils::frames(3, 0).toString(), "[3,2,1,0]");
  // The third argument is how many frames to skip between two taken, so 2 means a step of 3. Both
  // ends are included, and the range may run downwards.
  EXPECT_EQ(Utils::frames(0, 6, 2).toString(), "[0,3,6]");
  EXPECT_EQ(Utils::frames(4, 4).toString(), "[4]");
  auto map = Dynamic::stringMap();
  map.set("b", 2);
  map.set("a", 1);
  EXPECT_EQ(Utils::mapCount(map), 2);
  EXPECT_TRUE(Utils::mapContainsValue(map, 1));
  // Keys come out in the order they were set, not sorted. A kind of null gives the values, as
  // "values" does.
  EXPECT_EQ(Utils::mapToList(map, "keys").toString(), "[b,a]");
  EXPECT_EQ(Utils::mapToList(map, "values").toString(), "[2,1]");
  EXPECT_EQ(Utils::mapToList(map, Dynamic()).toString(), "[2,1]");
  Utils::clear(values);
  EXPECT_EQ(values.length(), 0u);
}

TEST(UtilsTest, TimeFlagMeasuresSecondsBetweenCalls) {
  constexpr int64_t WRAP_MS = int64_t{1} << 31;  // where the 32-bit timer turns negative
  for (const int64_t start : {int64_t{1000}, WRAP_MS - 100}) {
    // The second start lies 100 ms before the wrap, so adding 250 puts the next reading past it. A
    // plain subtraction of the 32-bit readings would be off by 2^32 ms.
    int64_t now = start;
    kit::Lib::setTimer([&] { return now; });
    // The first call only sets the mark that the second one measures from, so its result is
    // ignored.
    Utils::timeFlag();
    now += 250;
    EXPECT_DOUBLE_EQ(Utils::timeFlag(), 0.25) << "from " << start << " ms";
  }
  // The last timer holds a reference to a variable that ended with the loop, so it has to be
  // replaced before anything reads the time again.
  kit::Lib::setTimer({});
}

TEST(UtilsTest, FilesReadAsTextOrBytesAndMissingOnesGiveNothing) {
  namespace fs = std::filesystem;
  // The random part keeps runs at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("helix-utils-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before they
  // are read back.
  std::ofstream(dir / "accent.txt", std::ios::binary) << "\xC3\xA9";
  std::ofstream(dir / "empty.bin", std::ios::binary);
  EXPECT_EQ(Utils::getConfigText((dir / "accent.txt").string()), "\xC3\xA9");
  EXPECT_EQ(Utils::getConfigText((dir / "missing.txt").string()), "");
  EXPECT_TRUE(Utils::loadBytes((dir / "empty.bin").string()).empty());
  // A missing file and an empty one look the same to the caller, whereas a failed write further
  // down throws.
  EXPECT_TRUE(Utils::loadBytes((dir / "missing.bin").string()).empty());
  auto image = std::make_shared<kit::BitmapData>(2, 2, true, 0xFF112233);
  Utils::saveImage(image, (dir / "out.png").string());
  auto back = Utils::loadBitmapData((dir / "out.png").string());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getPixel32(1, 1), 0xFF112233u);
  EXPECT_THROW(Utils::saveImage(image, (dir / "no/such/folder/out.png").string()), runtime::Error);
  // A relative path is written where it is read back from, whatever the
  // working folder: the executable's folder.
  const fs::path workingFolder = fs::current_path();
  fs::current_path(dir);
  // The file lands beside the executable, outside the test's own folder, so its name carries that
  // folder's random part and it is removed separately.
  const std::string relative = "helix-saved-" + dir.filename().string() + ".png";
  Utils::saveImage(image, relative);
  EXPECT_FALSE(fs::exists(dir / relative)) << "not into the working folder";
  auto saved = Utils::loadBitmapData(relative);
  // Restored before the assertion, since a failed ASSERT leaves the test at once and later tests
  // would run in the wrong folder.
  fs::current_path(workingFolder);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->getPixel32(0, 0), 0xFF112233u);
  fs::remove(Utils::resolve(relative));

  // The image through a future, settled at the application's next frame.
  auto shown = Utils::getConfigBitmap((dir / "out.png").string());
  auto missing = Utils::getConfigBitmap((dir / "missing.png").string());
  EXPECT_FALSE(shown->isComplete) << "the caller gets its future back first";
  // One pump settles both requests, the failed one as an error on its future and not as an
  // exception.
  kit::Future::pump();
  ASSERT_TRUE(shown->isComplete);
  auto bitmap = shown->value.as<kit::Bitmap>();
  ASSERT_TRUE(bitmap && bitmap->bitmapData);
  EXPECT_EQ(bitmap->bitmapData->getPixel32(1, 0), 0xFF112233u);
  ASSERT_TRUE(missing->isError);
  EXPECT_EQ(missing->error.toString(), "Could not load the image " + (dir / "missing.png").string());
  fs::remove_all(dir);
  // Relative paths start at the executable's folder, wherever the game runs from.
  EXPECT_EQ(Utils::resolve("config/game-config.json").back(), 'n');
  // Finding the slash at position 0 means the resolved path is absolute.
  EXPECT_EQ(Utils::resolve("config/x").rfind('/', 0), 0u);
}

TEST(UtilsTest, DisplayTreeWalks) {
  auto root = std::make_shared<kit::Sprite>();
  auto a = std::make_shared<kit::Sprite>(), b = std::make_shared<kit::Sprite>();
  auto a1 = std::make_shared<kit::Shape>(), a2 = std::make_shared<kit::Shape>();
  a->name = "A", b->name = "B", a1->name = "A1", a2->name = "A2";
  a->addChild(a1);
  a->addChild(a2);
  root->addChild(a);
  root->addChild(b);
  std::vector<std::string> order;
  Utils::applyToAllChildren(root, Dynamic::function([&](runtime::Args args) {
                              order.push_back(args[0].get("name").toString());
                              return Dynamic();
                            }));
  // Children are visited before their parent, and the root itself is not visited.
  EXPECT_EQ(order, (std::vector<std::string>{"A1", "A2", "A", "B"}));
  EXPECT_THROW(Utils::applyToAllChildren(root, Dynamic()), runtime::Error);

  auto leaf = std::make_shared<kit::Sprite>();
  auto outer = std::make_shared<kit::Sprite>();
  outer->addChild(leaf);
  Utils::demouse(outer);
  EXPECT_FALSE(outer->mouseEnabled);
  EXPECT_FALSE(outer->mouseChildren);
  // Only the outer object's flags change; the leaf keeps its own.
  EXPECT_TRUE(leaf->mouseEnabled);

  auto tiles = std::make_shared<kit::Tilemap>(32, 32);
  for (int i = 0; i < 3; ++i) tiles->addTile(std::make_shared<kit::Tile>(0, i * 8.0));
  root->addChild(tiles);
  Utils::removeAllChildren(root);
  EXPECT_EQ(root->numChildren(), 0);
  EXPECT_EQ(a->numChildren(), 0);
  EXPECT_EQ(tiles->numTiles(), 0) << "a tile map met on the way is emptied too";

  auto shape = std::make_shared<kit::Shape>();
  shape->graphics->beginFill(0);
  shape->graphics->drawRect(-16, -8, 32, 16);
  // The drawing spans -16 to 16 and -8 to 8, so the anchor is the origin measured from its top
  // left corner: (16, 8).
  const auto anchor = Utils::getAnchorPoint(shape);
  EXPECT_EQ(anchor->x, 16);
  EXPECT_EQ(anchor->y, 8);
}

TEST(UtilsTest, VolumeAndPanAreBounded) {
  Utils::resetStatics();
  EXPECT_EQ(Utils::set_volume(-3), 0);
  // Volume has a lower bound only, while pan is held between -1 and 1.
  EXPECT_EQ(Utils::set_volume(4), 4);
  EXPECT_EQ(Utils::set_pan(7), 1);
  EXPECT_EQ(Utils::set_pan(-7), -1);
  Utils::resetStatics();
  EXPECT_EQ(Utils::get_volume(), 1);
  EXPECT_EQ(Utils::get_pan(), 0);
}

// The setters keep the shared sound transform in step, but only when the
// value changes: a transform a script has changed by hand keeps what it
// holds when the value already held is set again. A restart puts in a new
// default transform.
TEST(UtilsTest, VolumeAndPanWriteTheSoundTransformOnlyWhenTheyChange) {
  Utils::resetStatics();
  const auto& cls = Utils::staticClass();
  const auto transform = cls.getStatic("_soundTransform").as<kit::SoundTransform>();
  ASSERT_TRUE(transform);
  EXPECT_EQ(transform, Utils::s._soundTransform) << "the live transform, not a copy";
  EXPECT_EQ(transform->volume, 1);
  EXPECT_EQ(transform->pan, 0);
  // Writing by name goes through the same setters, so a pan of -3 is stored as -1.
  cls.setStatic("volume", runtime::Dynamic(0.25));
  cls.setStatic("pan", runtime::Dynamic(-3.0));
  EXPECT_EQ(transform->volume, 0.25);
  EXPECT_EQ(transform->pan, -1);
  transform->volume = transform->pan = 0.5;  // as a script writing the transform by name
  // 0.25 and -1 are the values already held, so neither call may overwrite the 0.5 written by
  // hand.
  Utils::set_volume(0.25);
  Utils::set_pan(-1);
  EXPECT_EQ(transform->volume, 0.5) << "an unchanged volume leaves the transform alone";
  EXPECT_EQ(transform->pan, 0.5) << "an unchanged pan leaves the transform alone";
  Utils::resetStatics();
  const auto fresh = cls.getStatic("_soundTransform").as<kit::SoundTransform>();
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, transform);
  EXPECT_EQ(fresh->volume, 1);
  EXPECT_EQ(fresh->pan, 0);
  // Another transform written by name is the one the setters write next.
  const auto written = std::make_shared<kit::SoundTransform>(0.1, 0.2);
  cls.setStatic("_soundTransform", runtime::Dynamic(written));
  Utils::set_volume(3);
  EXPECT_EQ(written->volume, 3);
  EXPECT_THROW(cls.setStatic("_soundTransform", runtime::Dynamic()), runtime::Error);
  // An object of another type is refused just as null is.
  EXPECT_THROW(cls.setStatic("_soundTransform", runtime::Dynamic(std::make_shared<kit::Point>())), runtime::Error);
  EXPECT_EQ(Utils::s._soundTransform, written) << "a refused write keeps the transform";
  Utils::resetStatics();
}

TEST(UtilsTest, ResetStaticsGivesFreshScratchObjects) {
  // Holding the old point keeps it alive, so the new one cannot reuse its address and the
  // comparison means something.
  auto before = Utils::s.point;
  Utils::s.point->setTo(5, 5);
  Utils::setCamera(3, 4);
  Utils::resetStatics();
  EXPECT_NE(Utils::s.point, before);
  EXPECT_EQ(Utils::s.point->x, 0);
  EXPECT_EQ(Utils::s.camera->x, 0);
}

}  // namespace
