// Actor frame drawing: the actor's current frame drawn into a drawing
// context's graphics, as a drawing listener asks for it — at the context's
// origin, with the context's opacity, turned by the actor's angle about the
// frame's centre, and shifted by the camera when the context draws in the
// world.
//
// A turned frame is filled from a copy with a one-pixel transparent border
// (so the smoothed edge stays inside the fill) over a square whose side is
// that copy's diagonal, centred where the unturned frame would lie; the
// fill's transform turns the frame about its top-left corner, so an offset
// (the display transform's translation less that of a turn about the
// centre) moves the turned frame back under the square. The offset is
// applied for every angle that is not zero: a frame turned backwards is
// turned about its centre just as one turned forwards, else it would be
// drawn away from where the actor stands and cut by the square.
//
// Depends on: the drawing context G, the frame animation and its model,
// the engine settings (scale), the camera, Config (disposeImages,
// antialias). Does not: scale the frame by the actor's scale, or rebuild the
// display transform (the animation work does, in updateDrawingMatrix).
#include "com/quorvel/models/actor/Actor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {

constexpr double DEG_TO_RAD = 0.01745329251994278;

// Shows a frame animation for the length of a draw and puts its visibility
// back afterwards, also when the draw fails.
class ShownForDraw {
 public:
  explicit ShownForDraw(kit::DisplayObject& shown) : shown_(shown), before_(shown.visible) { shown_.visible = true; }
  ~ShownForDraw() { shown_.visible = before_; }
  ShownForDraw(const ShownForDraw&) = delete;
  ShownForDraw& operator=(const ShownForDraw&) = delete;

 private:
  kit::DisplayObject& shown_;
  bool before_;
};

// A copy of `image` whose alpha is multiplied by `alpha` (0 to 1).
kit::BitmapDataPtr faded(const kit::BitmapData& image, double alpha) {
  const int w = image.width(), h = image.height();
  const auto maskAlpha = static_cast<uint32_t>(std::clamp(runtime::truncToInt(alpha * 255), 0, 255));
  const kit::BitmapData mask(w, h, true, maskAlpha << 24);
  auto copy = std::make_shared<kit::BitmapData>(w, h, true, 0);
  copy->copyPixels(image, image.rect(), kit::Point(0, 0), &mask, kit::Point(0, 0), true);
  return copy;
}

}  // namespace

void Actor::drawImage(graphics::G& g) {
  if (!core.currAnimation) return;
  if (!g.graphics) runtime::throwNullReference();
  kit::Graphics& target = *g.graphics;
  const double scale = settings::EngineSettings::s.SCALE;
  const double angle = core.realAngle * DEG_TO_RAD;
  // A script that set a non-finite angle gets no picture rather than a fill
  // with undefined coordinates.
  if (!std::isfinite(angle)) return;

  // The offset that turns the frame about its centre instead of its
  // top-left corner.
  double offsetX = 0, offsetY = 0;
  if (core.realAngle != 0 && drawing.transformMatrix) {
    if (!drawing.drawMatrix) drawing.drawMatrix = std::make_shared<kit::Matrix>();
    drawing.drawMatrix->identity();
    drawing.drawMatrix->translate(cacheWidth * 0.5 * scale, cacheHeight * 0.5 * scale);
    drawing.drawMatrix->scale(core.realScaleX, core.realScaleY);
    drawing.drawMatrix->rotate(angle);
    drawing.drawMatrix->translate(colX * scale, colY * scale);
    offsetX = drawing.transformMatrix->tx - drawing.drawMatrix->tx;
    offsetY = drawing.transformMatrix->ty - drawing.drawMatrix->ty;
  }

  ShownForDraw shown(*core.currAnimation);

  // Unreadable pictures, a missing frame or one of zero size: nothing to
  // fill with.
  if (settings::Config::s.disposeImages && core.currAnimation->model &&
      !core.currAnimation->model->checkImageReadable())
    return;
  const kit::BitmapDataPtr img = core.currAnimation->getCurrentImage();
  if (!img || img->width() < 1 || img->height() < 1) return;
  const int w = img->width(), h = img->height();

  // The offset is in screen pixels already: only a context scale that
  // differs from the engine's scales it further.
  const double rescaleX = scale > 0 ? g.scaleX / scale : g.scaleX;
  const double rescaleY = scale > 0 ? g.scaleY / scale : g.scaleY;
  offsetX *= rescaleX;
  offsetY *= rescaleY;
  double originX = g.x, originY = g.y;
  if (g.worldAnchored()) {
    const settings::ScreenStatics& screen = ActorEngine::screenOf(core.engine);
    originX -= screen.cameraX;
    originY -= screen.cameraY;
  }
  g.rect->setTo(0, 0, w, h);
  g.point->setTo(offsetX + originX, offsetY + originY);
  if (!std::isfinite(g.point->x) || !std::isfinite(g.point->y)) return;
  g.mtx->identity();
  g.mtx->rotate(angle);
  g.mtx->translate(g.point->x, g.point->y);

  const kit::BitmapDataPtr fill = g.alpha == 1 ? img : faded(*img, g.alpha);
  if (core.realAngle == 0) {
    target.beginBitmapFill(fill, g.mtx.get());
    target.drawRect(g.point->x, g.point->y, w, h);
  } else {
    // The square stands where the unturned frame would, camera shift
    // included, so that it covers the frame turned about its centre.
    auto bordered = std::make_shared<kit::BitmapData>(w + 2, h + 2, true, 0);
    bordered->copyPixels(*fill, fill->rect(), kit::Point(1, 1));
    const double bw = bordered->width(), bh = bordered->height();
    const int diag = runtime::truncToInt(std::sqrt(bw * bw + bh * bh));
    target.beginBitmapFill(bordered, g.mtx.get(), false, settings::Config::s.antialias);
    target.drawRect(originX - (diag - w) * 0.5, originY - (diag - h) * 0.5, diag, diag);
  }
  target.endFill();
}

void describeActorDrawImage(runtime::ClassBuilder<Actor>& c) {
  c.rawMethod("drawImage", [](Actor& a, runtime::Args args) -> runtime::Dynamic {
    auto g = args.empty() ? nullptr : args[0].as<graphics::G>();
    if (!g) runtime::throwNullReference();
    a.drawImage(*g);
    return runtime::Dynamic();
  });
}

}  // namespace quorvel::models
