// AbstractAnimation and BitmapAnimation: one animation of an actor's sprite
// played frame by frame on a kit bitmap. `update` advances the clock and at
// most one frame (a frame ends only when its time is strictly exceeded);
// the shown image is swapped only by updateBitmap / framesUpdated, after
// the steps of a frame. Durations are the model's own array until the
// first change, then a private copy. Synced looping animations follow the
// model's shared clock. The model is a frame strip: a sprite's animation.
//
// Depends on: the frame strip, G, Config (antialias, disposeImages), the
// engine settings (scale). Does not: own the frame images (the model does).
#pragma once

#include <memory>
#include <vector>

#include "com/quorvel/graphics/FrameStrip.h"
#include "kit/display/Bitmap.h"

namespace quorvel::graphics {

class G;

// The engine's contract for frame animations.
class AbstractAnimation {
 public:
  virtual ~AbstractAnimation() = default;
  virtual void update(double elapsed) = 0;
  virtual int32_t getCurrentFrame() const = 0;
  virtual int32_t getNumFrames() const = 0;
  virtual void setFrame(int32_t frame) = 0;
  virtual bool isFinished() const = 0;
  virtual void activate() = 0;
  virtual void reset() = 0;
  virtual void draw(G& g, double x, double y, double angle, double ignored) = 0;
  virtual const std::vector<int32_t>& getFrameDurations() const = 0;
  virtual void setFrameDurations(int32_t time) = 0;
  virtual void setFrameDuration(int32_t frame, int32_t time) = 0;
  virtual kit::BitmapDataPtr getCurrentImage() const = 0;
};

class BitmapAnimation : public kit::Bitmap, public AbstractAnimation {
  HELIX_CLASS(BitmapAnimation)
 public:
  explicit BitmapAnimation(std::shared_ptr<FrameStrip> model);

  void update(double elapsed) override;
  int32_t getCurrentFrame() const override { return frameIndex; }
  int32_t getNumFrames() const override { return numFrames; }
  void setFrame(int32_t frame) override;
  bool isFinished() const override { return finished; }
  void activate() override {}
  void reset() override;
  void draw(G& g, double x, double y, double angle, double ignored) override;
  const std::vector<int32_t>& getFrameDurations() const override { return durations(); }
  void setFrameDurations(int32_t time) override;
  void setFrameDuration(int32_t frame, int32_t time) override;
  kit::BitmapDataPtr getCurrentImage() const override;

  bool needsBitmapUpdate() const { return needsUpdate; }
  void updateBitmap();
  void framesUpdated();

  std::shared_ptr<FrameStrip> model;
  int32_t frameIndex = 0;
  double timer = 0;
  bool finished = false;
  bool needsUpdate = false;
  bool individualDurations = false;
  int32_t numFrames = 0;

 private:
  const std::vector<int32_t>& durations() const { return individualDurations ? ownDurations_ : model->durations; }
  // Whether drawing must skip the model's images: disposeImages is on and
  // they are no longer readable (the model traces why).
  bool imagesUnloaded() const;
  void showFrame();
  std::vector<int32_t> ownDurations_;
};
using BitmapAnimationPtr = std::shared_ptr<BitmapAnimation>;

}  // namespace quorvel::graphics
