/*
 * Declares Behavior with one private method, whose body is in BehaviorScripts.cpp.
 */
#pragma once
class Behavior {
  void initScript();
};
