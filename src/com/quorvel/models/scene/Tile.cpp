/*
 * Runs a tile's animation clock and builds the picture strips the tile is drawn from. loadGraphics
 * fetches the strip image; a plain animated tile passes it straight to loadAnimationPixels, while
 * an autotile first has createAutotileAnimations cut it and gives each variant its own piece.
 * update moves the clock and raises updateSource, which the tile layer lowers again once it has
 * read the new frame. The cutting works through the shared dummyRect: its size must be set before
 * sourceRect is called, because sourceRect multiplies by it.
 */
#include "com/quorvel/models/scene/Tile.h"

#include <algorithm>
#include <limits>

#include "com/quorvel/models/scene/AutotileFormat.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models::scene {

Tile::Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
           std::vector<int32_t> durations, std::shared_ptr<AutotileFormat> autotileFormat,
           runtime::IntMapPtr autotileMergeSet, std::weak_ptr<Tileset> parent)
    : tileID(tileID),
      collisionID(collisionID),
      metadata(std::move(metadata)),
      frameIndex(frameIndex),
      parent(std::move(parent)),
      durations(std::move(durations)) {
  // Without a format the merge set is dropped too, and the tile gets no variants.
  if (autotileFormat) {
    this->autotileFormat = std::move(autotileFormat);
    this->autotileMergeSet = std::move(autotileMergeSet);
    const int32_t variants = this->autotileFormat->autotileArrayLength;
    // A negative length would turn into a huge size_t in reserve; as 0 it reserves nothing, and
    // the loop below does not run.
    autotiles.reserve(size_t(std::max(0, variants)));
    // Variants are built with a null format, so their constructors make no variants of their own
    // and the nesting stops at one level.
    for (int32_t i = 0; i < variants; ++i)
      autotiles.push_back(std::make_shared<Tile>(tileID, collisionID, this->metadata, frameIndex, this->durations,
                                                 nullptr, nullptr, this->parent));
  }
  // The variants must exist by now, because loadGraphics hands each of them its strip.
  if (auto owner = this->parent.lock(); owner && owner->isAtlasActive()) loadGraphics();
  // After loading, which may leave the clock on the last frame.
  currFrame = 0;
  currTime = 0;
  updateSource = false;
}

void Tile::update(double elapsed) {
  if (durations.size() == 1 || settings::EngineSettings::s.paused) return;
  // Saturating: a huge elapsed time from a script must not overflow.
  const int64_t sum = int64_t(currTime) + runtime::floorToInt(elapsed);
  // After the clamp the clock fits 32 bits again, whichever sign the elapsed time had.
  currTime =
      int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  // A frame number outside the list, which a script can set, counts as a frame of 0 ms, and so
  // does an empty list.
  const int32_t d = currFrame >= 0 && size_t(currFrame) < durations.size() ? durations[size_t(currFrame)] : 0;
  // Strictly greater: with a 100 ms frame, a clock of exactly 100 stays on it. At 90, a step of 20
  // gives 110, so the frame changes and 10 ms carry over. A step of 350 from 0 leaves 250, which
  // later calls work off one frame at a time.
  if (currTime > d) {
    currTime -= d;
    if (++currFrame >= int32_t(durations.size())) currFrame = 0;
    updateSource = true;
  }
}

kit::Rectangle Tile::sourceFor(int32_t tileWidth, int32_t tileHeight) const {
  // The strip's frames are as wide as the sheet's tiles at this scale.
  const int64_t tw = Tileset::scaledSize(tileWidth), th = Tileset::scaledSize(tileHeight);
  // The product is taken in 64 bits, so a large frame number cannot overflow. Frame 2 of a tile 32
  // pixels wide after scaling starts at x = 64.
  return kit::Rectangle(double(int64_t(currFrame) * tw), 0, double(tw), double(th));
}

// Makes a new rectangle on each call, so the caller may change it without touching the tile;
// sourceFor gives the same numbers without the allocation.
std::shared_ptr<kit::Rectangle> Tile::getSource(int32_t tileWidth, int32_t tileHeight) const {
  const kit::Rectangle r = sourceFor(tileWidth, tileHeight);
  return std::make_shared<kit::Rectangle>(r.x, r.y, r.width, r.height);
}

std::string Tile::stripPath() const {
  const auto owner = parent.lock();
  // Tile 12 of tileset 3 gives the file name "tileset-3-12.png"; once the tileset is gone, its
  // number reads as 0.
  return settings::EngineSettings::graphicsPath("tileset-" + std::to_string(owner ? owner->ID : 0) + "-" +
                                                std::to_string(tileID) + ".png");
}

void Tile::loadGraphics() {
  kit::BitmapDataPtr image;
  // Uncached: every load is a fresh image.
  if (isAnimated() || autotileFormat) image = kit::Assets::getBitmapData(stripPath(), false);
  if (autotileFormat) {
    // The owner keeps no strip of its own; each variant gets the one cut
    // for it. Without the image no variant gets one, and the cells draw
    // the tile's frame of the sheet.
    if (!image) return;
    const auto strips = createAutotileAnimations(image, autotileFormat);
    // Strip i belongs to variant i. The loop stops at the shorter list, since a script may have
    // replaced the variants.
    for (size_t i = 0; i < strips.size() && i < autotiles.size(); ++i) autotiles[i]->loadAnimationPixels(strips[i]);
    return;
  }
  loadAnimationPixels(image);
}

void Tile::loadAnimationPixels(const kit::BitmapDataPtr& image) {
  // A null image changes nothing, so a strip taken earlier stays. A tile with one frame and no
  // format arrives here from loadGraphics with null.
  if (!image) return;
  pixels = image;
  data = std::make_shared<kit::Tileset>(image);
  const auto owner = parent.lock();
  const int32_t tw = owner ? owner->tileWidth : 0, th = owner ? owner->tileHeight : 0;
  for (size_t i = 0; i < durations.size(); ++i) {
    // sourceFor reads the frame from currFrame, so the loop has to move the clock's own field.
    // Code that loads graphics outside the constructor and wants the animation to start at frame 0
    // must reset it afterwards.
    currFrame = int32_t(i);
    data->addRect(sourceFor(tw, th));
  }
}

std::shared_ptr<kit::Rectangle> Tile::sourceRect(const kit::PointPtr& corner, int32_t xOffset) {
  const double cx = corner ? corner->x : 0, cy = corner ? corner->y : 0;
  // With quarters of 16 by 16 pixels, corner (3, 1) and an offset of 128 give x = 3 * 16 + 128 =
  // 176 and y = 16. A null corner counts as (0, 0). The result is the shared rectangle itself, so
  // the next call overwrites it.
  dummyRect->x = cx * dummyRect->width + xOffset;
  dummyRect->y = cy * dummyRect->height;
  return dummyRect;
}

std::vector<kit::BitmapDataPtr> Tile::createAutotileAnimations(const kit::BitmapDataPtr& image,
                                                               const std::shared_ptr<AutotileFormat>& format) {
  std::vector<kit::BitmapDataPtr> strips;
  if (!image || !format) return strips;
  const auto owner = parent.lock();
  const std::string name = "Tile " + std::to_string(tileID) + " of tileset " + (owner ? owner->sID : "none");
  const int32_t n = int32_t(durations.size());
  // These counts are divisors below, so a zero must not get past this test.
  if (n < 1 || format->tilesAcross < 1 || format->tilesDown < 1) {
    runtime::trace(name + " - cannot cut autotiles with " + std::to_string(n) + " frames of " +
                   std::to_string(format->tilesAcross) + " by " + std::to_string(format->tilesDown) + " tiles");
    return strips;
  }
  // The image holds its frames side by side, each tilesAcross tiles wide. A width of 256 with 4
  // frames of 2 tiles gives 256 / 4 / 2 = 32 pixels per tile; remainders are dropped.
  const int32_t tw = image->width() / n / format->tilesAcross;
  const int32_t th = image->height() / format->tilesDown;
  const int32_t hw = tw / 2, hh = th / 2;
  // Sets the quarter size that sourceRect scales by for the rest of this cut.
  dummyRect->width = hw;
  dummyRect->height = hh;
  strips.reserve(format->animCorners.size());
  for (size_t k = 0; k < format->animCorners.size(); ++k) {
    const auto& c = format->animCorners[k];
    if (!c) {
      // A variant whose patterns name no corner set (a short or broken
      // pattern table): it shows nothing.
      runtime::trace(name + " - autotile format " + std::to_string(format->id) + " has no corners for variant " +
                     std::to_string(k) + "; it is drawn as nothing");
      // A fully transparent strip still takes the place of variant k; leaving it out would shift
      // every later strip to the wrong variant.
      strips.push_back(std::make_shared<kit::BitmapData>(tw * n, th, true, 0));
      continue;
    }
    // The display kit's default fill: with an odd tile size the last
    // column or row of each frame stays white.
    auto strip = std::make_shared<kit::BitmapData>(tw * n, th);
    for (int32_t j = 0; j < n; ++j) {
      // ox skips j whole frames in the image, left skips j tiles in the strip. With 3 tiles
      // across, 32-pixel tiles and j = 2, ox is 192 and left is 64.
      const int32_t ox = format->tilesAcross * j * tw, left = j * tw;
      const std::pair<const kit::PointPtr*, kit::Point> quarters[] = {
          {&c->tl, kit::Point(left, 0)},
          {&c->tr, kit::Point(left + hw, 0)},
          {&c->br, kit::Point(left + hw, hh)},
          {&c->bl, kit::Point(left, hh)},
      };
      // Each quarter is copied before the next sourceRect call moves the shared rectangle. A null
      // corner leaves its quarter with the strip's fill.
      for (const auto& [corner, to] : quarters)
        if (*corner) strip->copyPixels(*image, *sourceRect(*corner, ox), to);
    }
    strips.push_back(std::move(strip));
  }
  return strips;
}

void Tile::unloadGraphics() {
  pixels = nullptr;
  data = nullptr;
  // The variant tiles themselves stay in the list, so a later loadGraphics can fill them again by
  // index.
  for (const auto& variant : autotiles) {
    variant->pixels = nullptr;
    variant->data = nullptr;
  }
}

static runtime::Dynamic intArray(const std::vector<int32_t>& values) {
  return runtime::Dynamic::array(std::vector<runtime::Dynamic>(values.begin(), values.end()));
}

HELIX_DEFINE_CLASS(Tile, "com.quorvel.models.scene.Tile", runtime::Object) {
  c.field("tileID", &Tile::tileID)
      .field("collisionID", &Tile::collisionID)
      .field("metadata", &Tile::metadata)
      .field("frameIndex", &Tile::frameIndex)
      .property(
          "parent", [](Tile& t) { return runtime::Dynamic(t.parent.lock()); },
          // Held weakly, as the tileset holds its tiles.
          [](Tile& t, const runtime::Dynamic& v) {
            t.parent =
                runtime::checkedValue<std::shared_ptr<Tileset>>(t.getClass(), "parent", v, runtime::Nulls::allowed);
          })
      // Drawn from `autotiles` from now on; a variant past their end draws nothing.
      .checkedField("autotileFormat", &Tile::autotileFormat, runtime::Nulls::allowed)
      .property(
          "autotiles",
          [](Tile& t) {
            // A tile without a format reads as null here, not as an empty array.
            if (!t.autotileFormat) return runtime::Dynamic();
            return runtime::Dynamic::array(std::vector<runtime::Dynamic>(t.autotiles.begin(), t.autotiles.end()));
          },
          // Each variant is drawn through: none may be null.
          [](Tile& t, const runtime::Dynamic& v) {
            // Collected apart first: if an element is refused, the error leaves the tile's present
            // variants in place.
            std::vector<std::shared_ptr<Tile>> variants;
            runtime::checkedList<std::shared_ptr<Tile>>(
                t.getClass(), "autotiles", v, runtime::Nulls::allowed,
                [&variants](std::shared_ptr<Tile> variant) { variants.push_back(std::move(variant)); });
            t.autotiles = std::move(variants);
          })
      .field("autotileMergeSet", &Tile::autotileMergeSet)
      .field("pixels", &Tile::pixels)
      .property(
          "durations", [](Tile& t) { return intArray(t.durations); },
          [](Tile& t, const runtime::Dynamic& v) {
            // The old list goes first, so a value that is no array leaves the tile without
            // durations.
            t.durations.clear();
            if (v.isArray())
              for (size_t i = 0; i < v.length(); ++i) t.durations.push_back(v.at(i).toInt());
          })
      .field("currFrame", &Tile::currFrame)
      .field("currTime", &Tile::currTime)
      .field("updateSource", &Tile::updateSource)
      .checkedField("data", &Tile::data, runtime::Nulls::allowed)
      .staticProperty("dummyRect", [] { return runtime::Dynamic(Tile::dummyRect); })
      .method("update", &Tile::update)
      .method("getSource", &Tile::getSource)
      .method("loadGraphics", &Tile::loadGraphics)
      .method("unloadGraphics", &Tile::unloadGraphics)
      .method("loadAnimationPixels", &Tile::loadAnimationPixels)
      .rawMethod("createAutotileAnimations",
                 [](Tile& t, runtime::Args args) {
                   // A missing argument becomes null, and createAutotileAnimations answers a null
                   // image or format with an empty list.
                   auto image = args.size() > 0 ? args[0].as<kit::BitmapData>() : nullptr;
                   auto format = args.size() > 1 ? args[1].as<AutotileFormat>() : nullptr;
                   const auto strips = t.createAutotileAnimations(image, format);
                   return runtime::Dynamic::array(std::vector<runtime::Dynamic>(strips.begin(), strips.end()));
                 })
      .method("sourceRect", &Tile::sourceRect);
}

}  // namespace quorvel::models::scene
