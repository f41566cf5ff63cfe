/*
 * Turns a stored behaviour definition into a behaviour model with its declared attributes.
 * `readBehavior` copies the definition's own fields, then walks the declarations and has
 * `readAttribute` build one attribute from each, with its default value converted by
 * `AttributeValues`. The attributes end up in a map keyed by decimal id, and the event flag is
 * passed down because it affects whether they are hidden.
 */
#include "com/quorvel/io/BehaviorReader.h"

#include <string>

#include "com/quorvel/io/AttributeValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::io {

using runtime::Dynamic;

std::shared_ptr<models::behaviors::Behavior> BehaviorReader::readBehavior(vrk::VrkSnippetDef& definition) {
  const int32_t id = definition.getId();
  std::string name = definition.getName();
  std::string classname = definition.getClassname();
  const bool isEvent = definition.getAttachedEvent();
  std::string type = definition.getType();
  Dynamic attributes = Dynamic::stringMap();
  auto& declarations = definition.getAttributes();
  for (int32_t i = 0, n = declarations.length(); i < n; ++i) {
    // The view is shared between declarations, so the attribute is built in full before the next
    // step moves it.
    auto& declaration = declarations.next();
    const std::string key = std::to_string(declaration.getId());
    // If two declarations share an id, the later one replaces the earlier.
    attributes.asStringMap().items[key] = Dynamic(readAttribute(declaration, isEvent));
  }
  // The first two arguments are a null value and an empty weak reference, so the model starts
  // without either object.
  return std::make_shared<models::behaviors::Behavior>(Dynamic(), std::weak_ptr<runtime::Object>(), id, std::move(name),
                                                       std::move(classname), true, true, std::move(attributes),
                                                       std::move(type), isEvent);
}

std::shared_ptr<models::behaviors::Attribute> BehaviorReader::readAttribute(vrk::VrkAttributeDef& declaration,
                                                                            bool isEvent) {
  std::string type = declaration.getType();
  // The attributes of an event behaviour are never assigned to its script.
  const bool hidden = isEvent || declaration.getHidden();
  // Converted in its own statement because the call below moves `type` away, and the order in
  // which arguments are evaluated is not fixed.
  Dynamic value = AttributeValues::readAttributeDef(type, declaration);
  return std::make_shared<models::behaviors::Attribute>(declaration.getId(), declaration.getName(),
                                                        declaration.getFullname(), std::move(value), std::move(type),
                                                        Dynamic(), hidden);
}

HELIX_DEFINE_CLASS(BehaviorReader, "com.quorvel.io.BehaviorReader", runtime::Object) {
  // The script entry points take shared pointers and check them for null before passing references
  // on; C++ callers supply references directly.
  c.staticMethod(
       "readBehavior",
       +[](std::shared_ptr<vrk::VrkSnippetDef> definition) { return readBehavior(*runtime::checked(definition)); })
      .staticMethod(
          "readAttribute", +[](std::shared_ptr<vrk::VrkAttributeDef> declaration, bool isEvent) {
            return readAttribute(*runtime::checked(declaration), isEvent);
          });
}

}  // namespace quorvel::io
