/*
 * Declares Script; Engine and Ghost are only named here, not defined.
 */
#pragma once
class Engine;
class Ghost;
class Script : public Object {
 public:
  void run();
  static Script* make();
};
