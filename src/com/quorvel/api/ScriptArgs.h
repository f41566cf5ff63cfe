// Readings of arguments that several groups of script operations share.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Scene.h"
#include "runtime/Dynamic.h"

namespace quorvel::api::script_args {

// A 32-bit ARGB colour as a script passes it: an integer, or a number above
// the signed range (0xFF000000 written as a float), taken modulo 2^32 rather
// than saturated into another colour. A number that is not finite is 0.
inline int32_t colorArg(const runtime::Dynamic& v) {
  if (!v.isFloat()) return v.toInt();
  const double f = std::trunc(v.toFloat());
  if (!std::isfinite(f)) return 0;
  const double wrapped = std::fmod(f, 4294967296.0);
  const double positive = wrapped < 0 ? wrapped + 4294967296.0 : wrapped;
  return static_cast<int32_t>(static_cast<uint32_t>(positive));
}

// The current scene's model; null without an engine or between scenes.
inline std::shared_ptr<models::Scene> currentScene() {
  auto e = behavior::Script::s.engine.lock();
  return e ? e->scenes.scene : nullptr;
}

// Text from outside as a trace line can show it: bytes outside printable
// ASCII (and quotes and backslashes) escaped as \xNN, and cut short, since
// it may be anything.
inline std::string traceable(std::string_view text) {
  constexpr size_t SHOWN_LENGTH = 80;
  std::string out;
  for (size_t i = 0; i < text.size() && i < SHOWN_LENGTH; ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\') {
      out += static_cast<char>(ch);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", ch);
      out += escaped;
    }
  }
  if (text.size() > SHOWN_LENGTH) out += "...";
  return out;
}

}  // namespace quorvel::api::script_args
