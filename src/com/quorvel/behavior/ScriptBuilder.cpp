/*
 * Supplies the non-template steps behind ScriptBuilder. Field names are settled while a class is
 * being described; its factories run later and use the finished list. The normal factory takes the
 * actor from the arguments and fills the name map, while the empty factory clears what default
 * construction set.
 */
#include "com/quorvel/behavior/ScriptBuilder.h"

#include <cctype>

#include "com/quorvel/models/actor/Actor.h"

namespace quorvel::behavior {

using runtime::Dynamic;

std::string attributeFieldName(const std::string& displayName, const runtime::Class& cls) {
  std::string base = "_";
  // Reading bytes as unsigned char keeps the argument of isalnum in its valid range for non-ASCII
  // names.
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

bool isBehaviorClassName(std::string_view shortName) { return shortName.starts_with("Design_"); }

void fillNameMap(Script& script, const AttributeNames& names) {
  if (!script.nameMap.isStringMap()) script.nameMap = Dynamic::stringMap();
  auto& map = script.nameMap.asStringMap().items;
  for (const auto& attribute : names) map[attribute.displayName] = Dynamic(attribute.fieldName);
}

void emptyScript(Script& script, const AttributeNames& names) {
  script.wrapper.reset();
  script.propertyChangeListeners = Dynamic();
  script.equalityPairs = Dynamic();
  script.nameMap = Dynamic();
  script.checkProperties = false;
  script.scriptInit = false;
  // The member initialisers have already run, so a default of 90 is overwritten with 0 here. The
  // "Actor" entry is skipped because the empty factory nulls that base field itself.
  for (const auto& attribute : names)
    if (!attribute.baseField) script.setField(attribute.fieldName, attribute.emptyValue);
}

bool AttributeValue<bool>::from(const Dynamic& v) {
  if (v.isBool()) return v.toBool();
  // A number's whole part: 0.5 is false, as is NaN.
  if (v.isNumber()) return v.toInt() != 0;
  return false;
}

}  // namespace quorvel::behavior
