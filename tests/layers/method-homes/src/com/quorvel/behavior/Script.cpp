/*
 * Defines both Script methods; make returns null, so callers get no object.
 */
#include "com/quorvel/behavior/Script.h"
void Script::run() {}
Script* Script::make() { return nullptr; }
