// Utils: the engine's static helpers — arithmetic, angles and distances,
// moving any object with `x` and `y` by name, packed colours, list and map
// helpers, a time mark, whole-file reads and an image writer, display-tree
// walks, the global volume and pan, and shared scratch geometry (which a
// caller must not keep across calls).
//
// Angles are degrees at every interface, converted with DEG and RAD exactly
// as given (not full-precision pi). Relative file paths resolve against the
// executable's folder, where every game file lives.
//
// Depends on: runtime, kit (geometry, display list, timer, files, PNG).
// Does not: keep state between file reads, or own saved data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/display/Bitmap.h"
#include "kit/display/Tilemap.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/media/SoundTransform.h"
#include "kit/system/Future.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::utils {

// The class-wide scratch objects and values a restart puts back.
struct UtilsStatics {
  kit::PointPtr point = std::make_shared<kit::Point>();
  kit::PointPtr point2 = std::make_shared<kit::Point>();
  kit::PointPtr zero = std::make_shared<kit::Point>();
  kit::PointPtr camera = std::make_shared<kit::Point>();
  kit::RectanglePtr rect = std::make_shared<kit::Rectangle>();
  kit::MatrixPtr matrix = std::make_shared<kit::Matrix>();
  kit::SpritePtr sprite = std::make_shared<kit::Sprite>();
  runtime::Dynamic _bitmap = runtime::Dynamic::stringMap();
  double _time = 0, rate = 1, elapsed = 0, _updateTime = 0, _renderTime = 0, _gameTime = 0, _flashTime = 0;
  int width = 0, height = 0, _seed = 0, _getSeed = 0;
  // Read and written by name only.
  runtime::Dynamic bounds, stage;
  double _volume = 1.0, _pan = 0.0;
  // The shared transform the volume and pan setters keep in step, written
  // only when a value changes; a restart replaces it with a new one.
  kit::SoundTransformPtr _soundTransform = std::make_shared<kit::SoundTransform>();
};

class Utils : public runtime::Object {
  HELIX_CLASS(Utils)
 public:
  static constexpr double DEG = 57.29577951308402;
  static constexpr double RAD = 0.01745329251994278;

  // ---- scratch and shared statics
  static UtilsStatics s;
  // Read by name only; a restart leaves it alone.
  static double time;

  // ---- arithmetic
  static double clamp(double value, double bound1, double bound2);
  static double approach(double value, double target, double amount);
  static double lerp(double a, double b, double t = 1);
  static double scale(double value, double min, double max, double min2, double max2);
  static double scaleClamp(double value, double min, double max, double min2, double max2);
  static int sign(double value);
  static bool toBoolean(const runtime::Dynamic& value);

  // ---- angles and distances
  static double angle(double x1, double y1, double x2, double y2);
  static double distance(double x1, double y1, double x2 = 0, double y2 = 0);
  static double distanceSquared(double x1, double y1, double x2 = 0, double y2 = 0);
  static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2);
  static double distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh);

  // ---- moving objects by their `x` and `y`
  static void angleXY(const runtime::Dynamic& object, double angle, double length = 1, double x = 0, double y = 0);
  static void anchorTo(const runtime::Dynamic& object, const runtime::Dynamic& anchor, double distance = 0);
  static void stepTowards(const runtime::Dynamic& object, double x, double y, double distance = 1);
  static void rotateAround(const runtime::Dynamic& object, const runtime::Dynamic& anchor, double angle = 0,
                           bool relative = true);
  static void clampInRect(const runtime::Dynamic& object, double x, double y, double width, double height,
                          double margin = 0);
  static void setCamera(double x, double y = 0);
  static void resetCamera();

  // ---- colours
  static int32_t getColorRGB(int32_t r, int32_t g, int32_t b);
  static int32_t getRed(int32_t color) { return (color >> 16) & 0xFF; }
  static int32_t getGreen(int32_t color) { return (color >> 8) & 0xFF; }
  static int32_t getBlue(int32_t color) { return color & 0xFF; }
  static int32_t convertColor(int32_t color);
  // `t` null: the result is `to`.
  static int32_t colorLerp(int32_t from, int32_t to, const runtime::Dynamic& t = {});

  // ---- lists and maps
  static int indexOf(const runtime::Dynamic& list, const runtime::Dynamic& value);
  static bool contains(const runtime::Dynamic& list, const runtime::Dynamic& value);
  static void removeValueFromArray(const runtime::Dynamic& list, const runtime::Dynamic& value);
  static void clear(const runtime::Dynamic& list);
  // An empty list of options gives null.
  static runtime::Dynamic next(const runtime::Dynamic& current, const runtime::Dynamic& options, bool loop = true);
  static runtime::Dynamic prev(const runtime::Dynamic& current, const runtime::Dynamic& options, bool loop = true);
  static runtime::Dynamic swap(const runtime::Dynamic& current, const runtime::Dynamic& a, const runtime::Dynamic& b);
  // A negative skip counts as 0.
  static runtime::Dynamic frames(int from, int to, int skip = 0);
  static int mapCount(const runtime::Dynamic& map);
  static bool mapContainsValue(const runtime::Dynamic& map, const runtime::Dynamic& value);
  static runtime::Dynamic mapToList(const runtime::Dynamic& map, const runtime::Dynamic& kind);

  // ---- time
  static double timeFlag();
  static double set_time(double value);

  // ---- files
  static std::string getConfigText(const std::string& path);
  static std::string loadText(const std::string& path);
  static std::vector<uint8_t> getConfigBytes(const std::string& path);
  static std::vector<uint8_t> loadBytes(const std::string& path);
  static kit::BitmapDataPtr loadBitmapData(const std::string& path);
  // A future that completes, at the application's next frame, with a new
  // display bitmap of the image, or fails with the text "Could not load the
  // image <path>".
  static kit::FuturePtr getConfigBitmap(const std::string& path);
  // Relative paths start at the executable's folder, as for every read. A
  // text error when the file cannot be written.
  static void saveImage(const kit::BitmapDataPtr& bitmapData, const std::string& path);
  static kit::PointPtr getAnchorPoint(const kit::DisplayObjectPtr& object);
  // The path a file is read from: relative paths start at the executable's folder.
  static std::string resolve(const std::string& path);

  // ---- display tree
  // Empties the container depth first; a tile map met on the way loses its
  // tiles too.
  static void removeAllChildren(const kit::DisplayObjectContainerPtr& container);
  static void removeAllTiles(const kit::TilemapPtr& tiles);
  static void applyToAllChildren(const kit::DisplayObjectContainerPtr& container, const runtime::Dynamic& fn);
  static void demouse(const kit::DisplayObjectContainerPtr& container);

  // ---- sound
  static double get_volume() { return s._volume; }
  static double set_volume(double value);
  static double get_pan() { return s._pan; }
  static double set_pan(double value);

  static void resetStatics();
};

}  // namespace quorvel::utils
