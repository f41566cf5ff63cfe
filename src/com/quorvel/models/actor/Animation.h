// One strip of frames of a sprite: the frame images cut from one image
// sheet, the duration of each frame, looping and synchronisation (the
// frame strip that a frame animation plays), the origin and the collision
// shapes that belong to it.
//
// The class also keeps the shared clocks: every looping animation of two or
// more frames is advanced once per step by `updateAll`, so that actors
// showing a synchronised animation show the same frame at the same moment.
// Frame slots hold the shared 1 by 1 placeholder `UNLOADED` while the
// pictures are not loaded.
//
// Depends on: the frame strip, the kit's assets, bitmaps and sheet frames (frames kept on the GPU
// only), the engine settings' asset scale, Config,
// the sprite, hitboxes and fixture definitions. Does not: draw (actors show
// animations through frame animations of their own).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/FrameStrip.h"
#include "com/quorvel/models/actor/ModelMaps.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "kit/display/BitmapData.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::models::actor {

class Sprite;

class Animation;
struct AnimationStatics {
  kit::BitmapDataPtr UNLOADED;  // the placeholder, made on first need
  // The animations with a shared clock, in order of construction. Not
  // owning: an animation leaves the list when it is destroyed.
  std::vector<Animation*> allAnimations;
};

class Animation : public runtime::Object, public graphics::FrameStrip {
  HELIX_CLASS(Animation)
 public:
  using Hitboxes = ModelMap<physics::collision::Hitbox>;
  using Fixtures = ModelMap<physics::B2FixtureDef>;

  // Zero frames across or down is a text error naming the animation. An
  // animation whose sprite's atlas is active loads its pictures at once.
  Animation(int32_t animID, std::string animName, const std::shared_ptr<Sprite>& parent, Hitboxes simpleShapes,
            Fixtures physicsShapes, bool looping, bool sync, int32_t imgWidth, int32_t imgHeight, double originX,
            double originY, std::vector<int32_t> durations, int32_t frameCount, int32_t framesAcross,
            int32_t framesDown);
  ~Animation() override;

  // Loads the sheet of the current asset scale and cuts it into frames;
  // once only. A missing sheet leaves placeholders and tries again next time.
  // With "disposeImages" and no readable images only the sheet's size is
  // read: the frames are cut and uploaded when the first of them is drawn.
  void loadGraphics();
  void unloadGraphics();
  // Whether the first frame still holds its pixels; traces when not.
  bool checkImageReadable() override;
  const kit::BitmapDataPtr& unloadedFrame() const override { return unloadedImage(); }
  // Advances this animation's shared clock by `elapsed` ms, at most one frame.
  void update(double elapsed);

  // More frames than any sheet holds: a count above this is a damaged record.
  static constexpr int32_t MAX_FRAMES = 65536;

  // One frame's size at scale 1: the image size over the frames, truncated.
  static int32_t frameSize(int32_t imageSize, int32_t frames) {
    return runtime::truncToInt(double(imageSize) / frames);
  }

  static void updateAll(double elapsed);
  static void resetStatics();
  // The placeholder, made on first need.
  static const kit::BitmapDataPtr& unloadedImage();

  // "assets/graphics/<scale folder>/sprite-<sprite>-<animation>.png"
  std::string imagePath(int32_t spriteID) const;
  std::shared_ptr<Sprite> getParent() const { return parent.lock(); }

  int32_t animID;
  std::string animName;
  std::weak_ptr<Sprite> parent;  // the sprite owns its animations
  Hitboxes simpleShapes;
  Fixtures physicsShapes;
  double originX = 0;
  double originY = 0;
  int32_t imgWidth = 0;
  int32_t imgHeight = 0;
  int32_t frameCount = 0;
  int32_t framesAcross = 0;
  int32_t framesDown = 0;
  bool graphicsLoaded = false;

  static inline AnimationStatics s{};
  // An animation held by another static may be destroyed after `s` at
  // exit, and must not touch its list then. Made after `s`, this is
  // destroyed before it; the flag, constant initialised, outlives both.
  static inline bool staticsGone = false;
  static inline struct StaticsWatch {
    ~StaticsWatch() { staticsGone = true; }
  } staticsWatch{};

 private:
  void checkFrameGrid() const;
  std::string describe() const;
  std::vector<kit::BitmapDataPtr> placeholders(int32_t count) const;
};

}  // namespace quorvel::models::actor
