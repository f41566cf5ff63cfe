/*
 * Turns the loosely typed value stored for an attribute into what a script can use, choosing the
 * conversion by the type name. Plain types pass through, resource and scene types are looked up by
 * an identifier parsed from the value, and blank lists and maps become new containers. The result
 * is kept in the attribute, so the game data and scene table must be filled before the first
 * conversion that needs them.
 */
#include "com/quorvel/models/behaviors/Attribute.h"

#include <cctype>
#include <limits>

#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/GameData.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models::behaviors {

using runtime::Dynamic;

Attribute::Attribute(int32_t ID, std::string fieldName, std::string fullName, Dynamic value, std::string type,
                     Dynamic parent, bool hidden)
    : ID(ID),
      fieldName(std::move(fieldName)),
      fullName(std::move(fullName)),
      type(std::move(type)),
      value(std::move(value)),
      parent(std::move(parent)),
      hidden(hidden) {}

// Reads text by hand: leading white space, one optional sign, then digits up to the first other
// character. "+12abc" gives 12, while "- 5" gives none because a space follows the sign.
std::optional<int32_t> Attribute::identifierOf(const Dynamic& v) {
  if (v.isNumber()) return v.toInt();
  if (!v.isString()) return std::nullopt;
  const std::string& text = v.asString();
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const size_t digits = i;
  // Wider than the result so that one digit past the 32-bit limit still fits. For "99999999999" it
  // stops growing at 9999999999, which is then clamped to 2147483647.
  int64_t n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Saturates: an identifier that large names nothing anyway.
    if (n <= std::numeric_limits<int32_t>::max()) n = n * 10 + (text[i] - '0');
  }
  // Without this check a text such as "abc" or a lone "-" would come out as identifier 0.
  if (i == digits) return std::nullopt;
  // The sign is applied before clamping so that "-2147483648" survives: its digits alone exceed
  // the positive limit by one.
  if (negative) n = -n;
  if (n > std::numeric_limits<int32_t>::max()) n = std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min()) n = std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(n);
}

namespace {

bool isOneOf(const std::string& type, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (type == n) return true;
  return false;
}

// The game data's resource the value names, when it is of class T.
template <class T>
Dynamic resourceOf(const Dynamic& value) {
  if (value.isNull()) return {};
  const auto id = Attribute::identifierOf(value);
  // -1 stands for no resource and gives null without a lookup.
  if (!id || *id == -1) return {};
  auto resource = std::dynamic_pointer_cast<T>(GameData::current().resource(*id));
  return resource ? Dynamic(resource) : Dynamic();
}

// Takes a function rather than a ready container, so one is made only when the value is null or an
// empty text. Anything else is returned unchanged, whatever its kind.
Dynamic emptyWhenBlank(const Dynamic& value, Dynamic (*make)()) {
  if (value.isNull() || (value.isString() && value.asString().empty())) return make();
  return value;
}

Dynamic emptyArray() { return Dynamic::array(); }

}  // namespace

// Once a non-null result is kept, later changes to value, type or parent have no effect on it;
// realValue must be set to null to convert again.
Dynamic Attribute::getRealValue() {
  if (!realValue.isNull()) return realValue;
  Dynamic real;
  if (isOneOf(type, {"int", "float", "number", "bool", "boolean", "color", "actorgroup", "control", "effect",
                     "animation", "game-attribute", "text", "joint", "region"})) {
    real = value;
  } else if (type == "sound") {
    real = resourceOf<models::Sound>(value);
  } else if (type == "actortype") {
    real = resourceOf<models::actor::ActorType>(value);
  } else if (type == "font") {
    real = resourceOf<models::Font>(value);
  } else if (type == "scene") {
    // A null value means scene 0, but a text without a number gives no identifier and so a null
    // result.
    const auto id = value.isNull() ? std::optional<int32_t>(0) : identifierOf(value);
    if (id) {
      auto model = models::GameModel::get();
      auto found = model->scenes.find(*id);
      if (found != model->scenes.end()) real = Dynamic(found->second);
    }
  } else if (type == "list") {
    real = emptyWhenBlank(value, &emptyArray);
  } else if (type == "map") {
    real = emptyWhenBlank(value, &Dynamic::stringMap);
  } else if (type == "actor") {
    if (value.isString() && value.asString() == "thisactor") {
      // Only an Actor owner can stand for "thisactor"; with any other parent the result stays
      // null.
      if (parent.isObject() && std::dynamic_pointer_cast<models::Actor>(parent.asObject())) real = parent;
    } else if (!value.isNull()) {
      // The result is the actor's integer identifier, not the actor itself.
      if (const auto id = identifierOf(Dynamic(value.toString()))) real = *id;
    }
  }
  realValue = real;
  return real;
}

HELIX_DEFINE_CLASS(Attribute, "com.quorvel.behavior.Attribute", runtime::Object) {
  c.field("ID", &Attribute::ID)
      .field("fieldName", &Attribute::fieldName)
      .field("fullName", &Attribute::fullName)
      .field("type", &Attribute::type)
      .field("defaultValue", &Attribute::defaultValue)
      .field("value", &Attribute::value)
      .field("realValue", &Attribute::realValue)
      .field("parent", &Attribute::parent)
      .field("hidden", &Attribute::hidden)
      .method("getRealValue", &Attribute::getRealValue)
      .constructor<int32_t, std::string, std::string, Dynamic, std::string, Dynamic, bool>();
}

}  // namespace quorvel::models::behaviors
