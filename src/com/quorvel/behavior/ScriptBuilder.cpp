#include "com/quorvel/behavior/ScriptBuilder.h"

#include <cctype>

#include "com/quorvel/models/Actor.h"

namespace quorvel::behavior {

using runtime::Dynamic;

std::string attributeFieldName(const std::string& displayName, const runtime::Class& cls) {
  std::string base = "_";
  for (unsigned char ch : displayName)
    if (std::isalnum(ch)) base += static_cast<char>(ch);
  if (!cls.findField(base)) return base;
  for (int n = 2;; ++n) {
    std::string numbered = base + std::to_string(n);
    if (!cls.findField(numbered)) return numbered;
  }
}

std::shared_ptr<models::Actor> actorArgument(runtime::Args args) {
  if (args.size() < 2 || !args[1].isObject()) return nullptr;
  return std::dynamic_pointer_cast<models::Actor>(args[1].asObject());
}

void declareAttributes(Script& script, const AttributeNames& names) {
  if (!script.nameMap.isStringMap()) script.nameMap = Dynamic::stringMap();
  auto& map = script.nameMap.asStringMap().items;
  for (const auto& attribute : names) {
    map[attribute.displayName] = Dynamic(attribute.fieldName);
    script.setField(attribute.fieldName, attribute.defaultValue);
  }
}

}  // namespace quorvel::behavior
