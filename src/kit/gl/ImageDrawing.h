// Drawing into an image as BitmapData::draw does with its default options:
// on the GPU, through the renderer that draws into images, when there is
// one (the pixels then stay in the image's texture until the CPU reads
// them), else on the CPU. What draws the same picture every frame into an
// image that the screen shows (a transition's scene image) uses this, so
// that no frame waits for the CPU.
//
// Depends on: Renderer, BitmapData. Does not: need a GL context (without one
// it draws on the CPU).
#pragma once

#include <initializer_list>

namespace kit {

class BitmapData;
class ColorTransform;
class DisplayObject;
class Matrix;

// `source` and its subtree through `matrix` (null: none), over what `image`
// holds.
void drawIntoImage(BitmapData& image, DisplayObject& source, const Matrix* matrix = nullptr);
// Each of `sources` so, one after the other (null ones are passed over).
void drawIntoImage(BitmapData& image, std::initializer_list<DisplayObject*> sources);
// `source` through `matrix` and `colorTransform` (null: none).
void drawIntoImage(BitmapData& image, BitmapData& source, const Matrix* matrix = nullptr,
                   const ColorTransform* colorTransform = nullptr);

}  // namespace kit
