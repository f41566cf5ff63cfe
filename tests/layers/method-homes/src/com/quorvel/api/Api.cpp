#include "com/quorvel/behavior/Script.h"
// A call inside a body is no definition.
void Api::use() {
  Script::make()->run();
  return Script::make();
}
void Script::run() {}
#define ADDER(op) \
  void Script::op() {}
ADDER(added)
HELIX_DEFINE_CLASS(Script, "Script", Object) {}
void Ghost::haunt() {}
