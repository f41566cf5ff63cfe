/*
 * Animates one number, blindWidth, and paints all the stripes from it. The constructor sets the
 * begin and end widths from the direction, start puts a shape on the transition layer and sets the
 * tween going, draw repaints that shape at the current width, and cleanup takes it off the layer.
 */
#include "com/quorvel/graphics/transitions/BlindsTransition.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

BlindsTransition::BlindsTransition(const std::string& direction, double duration, int32_t numBlinds, int32_t color)
    : Transition(duration), color(color), numBlinds(numBlinds) {
  this->direction = Dynamic(direction);
  // With a screen 800 wide and 10 blinds a slot is 80, so "out" runs from 0 to 80 and "in" from 80
  // to 0; the end not set here keeps its default of 0.
  const double slot = slotWidth(ScreenPixels::current().width);
  if (direction == IN) {
    beginBlindWidth = slot;
  } else if (direction == OUT) {
    endBlindWidth = slot;
  } else {
    runtime::trace(Dynamic("Invalid transition direction: " + direction));
    complete = true;
  }
}

void BlindsTransition::start() {
  active = true;
  const ScreenPixels screen = ScreenPixels::current();
  blindRect = std::make_shared<kit::Rectangle>(0, 0, beginBlindWidth, screen.height);
  blindWidth = beginBlindWidth;
  rect = std::make_shared<kit::Shape>();
  graphics = rect->graphics;
  // The "in" blinds begin closed, so the shape is filled before it joins the layer; left empty, it
  // would show the scene until the first draw.
  if (directionIs(IN)) {
    fillScreen(*graphics, color, screen.width, screen.height);
  }
  addToLayer(rect);
  // The tween names the field as text, so this string has to match the name registered at the end
  // of the file.
  tweenToEnd(Dynamic(self()), {{"blindWidth", Dynamic(endBlindWidth)}});
}

void BlindsTransition::draw(const Dynamic&) {
  if (!graphics || !blindRect) return;
  const double slot = slotWidth(ScreenPixels::current().width);
  graphics->clear();
  graphics->beginFill(color, 1);
  // The loop below moves blindRect along, so each draw has to start again from 0. With slots of 80
  // and a width of 30, "out" draws at 0, 80, 160 and "in" at 50, 130, 210.
  blindRect->x = 0;
  blindRect->width = blindWidth;
  // "in" keeps each blind against the right edge of its slot.
  if (directionIs(IN)) blindRect->x += slot - blindWidth;
  for (int32_t i = 0; i < numBlinds; ++i) {
    graphics->drawRect(blindRect->x, blindRect->y, blindRect->width, blindRect->height);
    blindRect->x += slot;
  }
  graphics->endFill();
}

void BlindsTransition::cleanup() { removeFromLayer(rect); }

HELIX_DEFINE_CLASS(BlindsTransition, "com.quorvel.graphics.transitions.BlindsTransition", Transition) {
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
     return std::make_shared<BlindsTransition>(runtime::argAt<std::string>(args, 0), runtime::argAt<double>(args, 1),
                                               runtime::argOr<int32_t>(args, 2, 10), runtime::argAt<int32_t>(args, 3));
   })
      .field("color", &BlindsTransition::color)
      .field("numBlinds", &BlindsTransition::numBlinds)
      .field("blindWidth", &BlindsTransition::blindWidth)
      .field("beginBlindWidth", &BlindsTransition::beginBlindWidth)
      .field("endBlindWidth", &BlindsTransition::endBlindWidth)
      .field("blindRect", &BlindsTransition::blindRect)
      .field("rect", &BlindsTransition::rect)
      .field("graphics", &BlindsTransition::graphics);
}

}  // namespace quorvel::graphics::transitions
