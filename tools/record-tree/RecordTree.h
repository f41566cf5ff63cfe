// The record tree printer of vrk-inspect: a data file's root value as an
// indented tree, one value a line ("label: text"; records with their type
// and field names, lists with their length and element type, dynamic
// values). Strings are printed quoted and escaped (quote, backslash,
// newline and the other control characters), so text from the file cannot
// make a line of its own. Addresses are summed with the reader's wrapping
// sums, whatever the payloads hold.
//
// Depends on: the resource reader and type system. Does not: check the file
// (the caller walks it whole with VrkWalker first, which bounds every read,
// typecode, cycle and nesting depth the printer meets).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"

namespace record_tree {

// The text quoted, with quote, backslash and control characters escaped.
inline std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

class Printer {
 public:
  Printer(vrk::io::VrkReader& reader, std::ostream& out) : reader_(reader), out_(out) {}
  void root() { slot(16, 0, "root"); }

 private:
  using VrkTypes = vrk::core::VrkTypes;

  void line(int depth, const std::string& label, const std::string& text) {
    out_ << std::string(2 * static_cast<std::size_t>(depth), ' ') << label << ": " << text << "\n";
  }

  void slot(int32_t address, int depth, const std::string& label) {
    const vrk::core::VrkType* type = reader_.readTypecode(address);
    const int32_t payload = vrk::io::addressPlus(address, vrk::core::INTEGER_SIZE);
    if (type == VrkTypes::LIST) {
      const int32_t block = reader_.readInt(payload);
      if (block == 0)
        line(depth, label, "null");
      else
        list(block, depth, label);
      return;
    }
    if (const vrk::core::ComposedType* composed = type->asComposed()) {
      line(depth, label, composed->getName());
      record(*composed, reader_.readInt(payload), depth + 1);
      return;
    }
    element(type, payload, depth, label);
  }

  void list(int32_t address, int depth, const std::string& label) {
    vrk::io::VrkListBase view(&reader_, nullptr);
    view.setAddress(address);
    line(depth, label, "list of " + std::to_string(view.length()) + " " + view.getType()->getName());
    int32_t at = view.getElementAddress();
    for (int32_t i = 0; i < view.length(); ++i, at = vrk::io::addressPlus(at, view.elementSize))
      element(view.getType(), at, depth + 1, "[" + std::to_string(i) + "]");
  }

  void element(const vrk::core::VrkType* type, int32_t address, int depth, const std::string& label) {
    if (type == VrkTypes::BOOLEAN) {
      line(depth, label, reader_.readBool(address) ? "true" : "false");
    } else if (type == VrkTypes::INTEGER) {
      line(depth, label, std::to_string(reader_.readInt(address)));
    } else if (type == VrkTypes::FLOAT) {
      std::ostringstream s;
      s << reader_.readFloat(address);
      line(depth, label, s.str());
    } else if (type == VrkTypes::STRING) {
      line(depth, label, quoted(reader_.readString(address)));
    } else if (type == VrkTypes::LIST) {
      const int32_t block = reader_.readInt(address);
      if (block == 0)
        line(depth, label, "empty list");
      else
        list(block, depth, label);
    } else if (type == VrkTypes::DYNAMIC) {
      slot(address, depth, label);
    } else if (const vrk::core::ComposedType* composed = type->asComposed()) {
      line(depth, label, composed->getName());
      record(*composed, address, depth + 1);
    }
  }

  void record(const vrk::core::ComposedType& type, int32_t address, int depth) {
    if (const vrk::core::ComposedType* parent = type.getParent()) record(*parent, address, depth);
    for (const auto& field : type.getFields())
      if (field->getType())
        element(field->getType(), vrk::io::addressPlus(address, field->getAddress()), depth, field->getName());
  }

  vrk::io::VrkReader& reader_;
  std::ostream& out_;
};

}  // namespace record_tree
