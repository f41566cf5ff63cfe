/*
 * Declares a final class whose three methods are private by default.
 */
#pragma once
class Engine final : public Object {
  void tick();
  void step();
  void plan();
};
