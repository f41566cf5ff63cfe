#include "kit/display/BitmapData.h"

#include "kit/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "kit/gl/GLTexture.h"
#include "kit/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

HELIX_DEFINE_CLASS(BitmapData, "kit.display.BitmapData", runtime::Object) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<BitmapData>(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1),
                                         a.size() > 2 ? a[2].toBool() : true,
                                         a.size() > 3 ? static_cast<uint32_t>(a[3].toInt()) : 0xFFFFFFFFu);
   })
      .property(
          "width", [](BitmapData& b) { return b.width(); },
          [](BitmapData&, const runtime::Dynamic&) { runtime::throwText("Field width of BitmapData is read-only"); })
      .property(
          "height", [](BitmapData& b) { return b.height(); },
          [](BitmapData&, const runtime::Dynamic&) { runtime::throwText("Field height of BitmapData is read-only"); })
      .rawMethod("getPixel", [](BitmapData& b, runtime::Args a) {
        return runtime::Dynamic(b.getPixel(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1)));
      })
      .rawMethod("getPixel32", [](BitmapData& b, runtime::Args a) {
        return runtime::Dynamic(static_cast<int32_t>(b.getPixel32(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1))));
      })
      .rawMethod("setPixel32",
                 [](BitmapData& b, runtime::Args a) {
                   b.setPixel32(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1),
                                static_cast<uint32_t>(runtime::argAt<int32_t>(a, 2)));
                   return runtime::Dynamic();
                 })
      .method("setPixel", &BitmapData::setPixel)
      .method("dispose", &BitmapData::dispose);
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
  if (!transparent_) fillColor |= 0xFF000000u;
  pixels_.assign(static_cast<size_t>(width_) * height_, fillColor);
}

BitmapData::~BitmapData() = default;

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!transparent_) argb |= 0xFF000000u;
  pixels_[static_cast<size_t>(y) * width_ + x] = argb;
  ++version_;
}

void BitmapData::setPixel(int x, int y, int32_t rgb) {
  const uint32_t alpha = getPixel32(x, y) & 0xFF000000u;
  setPixel32(x, y, alpha | (static_cast<uint32_t>(rgb) & 0xFFFFFF));
}

void BitmapData::fillRect(const Rectangle& area, uint32_t argb) {
  if (!transparent_) argb |= 0xFF000000u;
  auto clampTo = [](double v, int hi) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(hi)));
  };
  const int x0 = clampTo(area.x, width_), x1 = clampTo(area.right(), width_);
  const int y0 = clampTo(area.y, height_), y1 = clampTo(area.bottom(), height_);
  for (int y = y0; y < y1; ++y)
    std::fill(pixels_.begin() + static_cast<size_t>(y) * width_ + x0,
              pixels_.begin() + static_cast<size_t>(y) * width_ + x1, argb);
  ++version_;
}

void BitmapData::applyFilter(const ColorMatrixFilter& filter) {
  filter.apply(pixels_);
  if (!transparent_)
    for (auto& p : pixels_) p |= 0xFF000000u;
  ++version_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
  copy->pixels_ = pixels_;
  return copy;
}

void BitmapData::dispose() {
  width_ = height_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
  texture_.reset();
  readable_ = false;
  ++version_;
}

GLTexture& BitmapData::texture() {
  if (!texture_) texture_ = std::make_unique<GLTexture>();
  return *texture_;
}

std::shared_ptr<BitmapData> BitmapData::fromBytes(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return nullptr;
  auto image = std::make_shared<BitmapData>(w, h, true, 0);
  for (size_t i = 0; i < image->pixels_.size(); ++i) {
    const unsigned char* p = data + i * 4;
    image->pixels_[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  stbi_image_free(data);
  return image;
}

std::shared_ptr<BitmapData> BitmapData::fromFile(const std::string& path) {
  const auto bytes = FileSystem::readBytes(path);
  return fromBytes(bytes);
}

std::vector<uint8_t> BitmapData::encodePNG() const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  std::vector<unsigned char> rgba(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const uint32_t p = pixels_[i];
    rgba[i * 4] = (p >> 16) & 0xFF;
    rgba[i * 4 + 1] = (p >> 8) & 0xFF;
    rgba[i * 4 + 2] = p & 0xFF;
    rgba[i * 4 + 3] = (p >> 24) & 0xFF;
  }
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* target = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        target->insert(target->end(), bytes, bytes + size);
      },
      &out, width_, height_, 4, rgba.data(), width_ * 4);
  return out;
}

}  // namespace kit
