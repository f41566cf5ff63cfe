#include "kit/gl/ImageDrawing.h"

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

void drawIntoImage(BitmapData& image, BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform) {
  Renderer* renderer = Renderer::forImages();
  const ColorAffine color = colorTransform ? ColorAffine::from(*colorTransform) : ColorAffine();
  if (renderer && renderer->drawIntoImage(image, source, matrix ? *matrix : Matrix(), color, false)) return;
  image.draw(source, matrix, colorTransform);
}

}  // namespace kit
