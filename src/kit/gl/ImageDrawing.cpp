/*
 * Tries the image renderer first and falls back to BitmapData::draw when there is no renderer or
 * it declines by returning false, so callers get one entry point for both paths.
 */
#include "kit/gl/ImageDrawing.h"

#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/ColorAffine.h"
#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/gl/Renderer.h"

namespace kit {

void drawIntoImage(BitmapData& image, DisplayObject& source, const Matrix* matrix) {
  Renderer* renderer = Renderer::forImages();
  if (renderer && renderer->drawIntoImage(image, source, matrix ? *matrix : Matrix())) return;
  image.draw(source, matrix);
}

// Nulls are removed once, ahead of both paths, and the order is kept because later sources land
// over earlier ones. The renderer takes the whole list in one call; the CPU draws them one by one.
void drawIntoImage(BitmapData& image, std::initializer_list<DisplayObject*> sources) {
  std::vector<DisplayObject*> present;
  for (DisplayObject* s : sources)
    if (s) present.push_back(s);
  Renderer* renderer = Renderer::forImages();
  if (renderer && renderer->drawIntoImage(image, present, Matrix())) return;
  for (DisplayObject* s : present) image.draw(*s);
}

void drawIntoImage(BitmapData& image, BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform) {
  Renderer* renderer = Renderer::forImages();
  const ColorAffine color = colorTransform ? ColorAffine::from(*colorTransform) : ColorAffine();
  if (renderer && renderer->drawIntoImage(image, source, matrix ? *matrix : Matrix(), color, false)) return;
  image.draw(source, matrix, colorTransform);
}

}  // namespace kit
