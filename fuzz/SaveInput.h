// One saved data file through the decoder, as the save fuzz target and the
// replay of its seed corpus check it: a file is read or refused with a text
// error, and what is read writes back to bytes that read back the same.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/SavedValueCodec.h"
#include "runtime/Error.h"

namespace fuzz {

struct SaveCheck {
  bool accepted = false;
  // Empty unless the decoder misbehaved.
  std::string fault;
};

inline SaveCheck checkSaveInput(std::span<const uint8_t> bytes) {
  SaveCheck check;
  runtime::Dynamic value;
  try {
    value = kit::decodeSavedValue(bytes);
  } catch (const runtime::Error& e) {
    if (!e.isText()) check.fault = "the decoder threw an error that is not text";
    return check;
  }
  check.accepted = true;
  // Written again, it reads back to the same value: the same bytes once more.
  try {
    const std::vector<uint8_t> written = kit::encodeSavedValue(value);
    const std::vector<uint8_t> again = kit::encodeSavedValue(kit::decodeSavedValue(written));
    if (written != again) check.fault = "a decoded value does not read back as itself";
  } catch (const runtime::Error& e) {
    // Every kind the decoder makes can be written, and what is written reads.
    check.fault = std::string("a decoded value cannot be written and read back: ") + e.what();
  }
  return check;
}

}  // namespace fuzz
