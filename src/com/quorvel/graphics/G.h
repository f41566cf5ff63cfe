// G: the drawing context the engine hands to every drawing listener. It
// draws text, lines, rectangles, rounded rectangles, circles, single
// pixels, polygons and images into the vector graphics the engine points it
// at, converting game units to screen pixels by its scale factors (which
// follow the engine's scale) and shifting world-anchored actor drawing by
// the camera. Drawn text is rendered once per distinct key into an image
// that is kept while it is drawn and aged out once per frame.
//
// TemporaryImage is the text cache's entry. There is one G per engine run.
//
// Depends on: font faces and bitmap fonts, the kit's graphics and bitmaps,
// the screen its engine hands it (the camera), the settings, Config
// (antialias), GLUtil (the texture limit). Does not: clear or choose its
// target graphics (the engine's drawing pass does).
#pragma once

#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "com/quorvel/graphics/fonts/FontFace.h"
#include "com/quorvel/settings/ScreenStatics.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace quorvel::graphics {

class TemporaryImage : public runtime::Object {
  HELIX_CLASS(TemporaryImage)
 public:
  static constexpr int LIFETIME = 5;
  TemporaryImage(int lifetime, kit::BitmapDataPtr img) : lifetime(lifetime), img(std::move(img)) {}
  int lifetime;
  kit::BitmapDataPtr img;
};
using TemporaryImagePtr = std::shared_ptr<TemporaryImage>;

class G : public runtime::Object {
  HELIX_CLASS(G)
 public:
  G();

  // ---- origin
  void translate(double dx, double dy);
  void translateToScreen();
  void translateToActor(const runtime::ObjectPtr& actor);
  void moveTo(double x, double y);

  // ---- settings
  void setFont(const fonts::FontFacePtr& newFont);
  void resetFont();
  void resetGraphicsSettings();
  void startGraphics();
  void endGraphics();

  // ---- drawing
  void drawString(const std::string& text, double x, double y);
  std::string getCacheKey(const std::string& text, const fonts::FontFace& font, double alpha) const;
  void drawLine(double x1, double y1, double x2, double y2);
  void fillPixel(double x, double y);
  void drawRect(double x, double y, double w, double h);
  void fillRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double arc);
  void fillRoundRect(double x, double y, double w, double h, double arc);
  void drawCircle(double x, double y, double r);
  void fillCircle(double x, double y, double r);
  void beginDrawPolygon();
  void beginFillPolygon();
  void addPointToPolygon(double x, double y);
  void endDrawingPolygon();
  void drawImage(const kit::BitmapDataPtr& image, double x, double y, double angle = 0);

  static int32_t toARGB(int32_t rgb, int32_t alpha);
  // Ages the text cache by one frame: an entry not drawn again for five
  // ageings is released.
  static void visitStringCache();
  static void resetStatics();

  // The actor's anchor in screen pixels (its drawing origin).
  void actorAnchor(runtime::Object& actor, double& ax, double& ay) const;
  // Drawing anchored to an actor that is not on the HUD (or to no actor).
  bool worldAnchored() const;

  // The engine's default font (makeDefaultFontFace), made with the context.
  fonts::FontFacePtr defaultFont;
  kit::GraphicsPtr graphics;
  double x = 0, y = 0;
  double scaleX, scaleY;
  double alpha = 1.0;
  int32_t strokeSize = 0;
  int32_t fillColor = 0;
  int32_t strokeColor = 0;
  fonts::FontFacePtr font;
  kit::MatrixPtr mtx = std::make_shared<kit::Matrix>();
  kit::RectanglePtr rect = std::make_shared<kit::Rectangle>();
  kit::RectanglePtr rect2 = std::make_shared<kit::Rectangle>();
  kit::PointPtr point = std::make_shared<kit::Point>();
  kit::PointPtr point2 = std::make_shared<kit::Point>();
  bool drawPoly = false;
  int32_t pointCounter = 0;
  double firstX = 0, firstY = 0;
  bool drawActor = false;
  runtime::ObjectPtr actor;
  // The screen it draws on, whose camera shifts world-anchored drawing; the
  // engine points it at its own. Null (a context of no engine) reads as a
  // blank screen: no camera.
  const settings::ScreenStatics* screen = nullptr;
  const settings::ScreenStatics& screenMetrics() const { return screen ? *screen : settings::ScreenStatics::blank(); }

  // Text cache key to its image; walked in insertion order.
  static inline tsl::ordered_map<std::string, TemporaryImagePtr> drawnStringCache{};

 private:
  kit::Graphics& target() const;
  void lineStyle();
  // The camera shift startGraphics applied to the origin, which
  // endGraphics takes back.
  double shiftX_ = 0, shiftY_ = 0;
};
using GPtr = std::shared_ptr<G>;

}  // namespace quorvel::graphics
