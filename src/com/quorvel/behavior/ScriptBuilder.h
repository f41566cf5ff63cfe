// The declaration form of the game's script classes. A script states its
// class, its attributes (display name, the C++ member that holds it, its
// default as the member's initialiser, and only where the game data wants
// another, its own field name) and its code; the form gives it the
// contract behaviours rely on:
// - the dotted name "scripts." + the class name, and the class name alone
//   as the script's text form;
// - a factory from the argument array a behaviour passes ((0, null) for a
//   scene script, (0, actor, null) for an actor script; the actor at index
//   1, null when that is not an actor), which leaves every attribute at its
//   default and fills the name map, display name -> field name, in
//   declaration order; an actor behaviour's map (a class named "Design_...")
//   maps "Actor" to its base field `actor` first, unless the declaration
//   places that entry itself (`actorEntry()`);
// - an empty creator: the script made without construction, its maps, name
//   map, behaviour and actor null, its attributes at the empty value of
//   their kind (0, false, "", null);
// - each attribute read and written by its field name: a boolean takes the
//   value's truth (a number's whole part not 0, anything but a boolean or a
//   number false), an object reference the value when it is of the field's
//   class and null otherwise, every other kind the runtime's conversion;
//   its own fields listed first, then the bases';
// - every listener the script's adders register and every task its
//   runLater and runPeriodically schedule from `init` does nothing while
//   the script's behaviour is disabled (Script::ownBody); what a listener
//   or a task itself schedules runs regardless.
//
//   class Design_2_2_FaceMouse : public quorvel::api::GameActorScript {
//     HELIX_SCRIPT(Design_2_2_FaceMouse)
//    public:
//     double x = 0;
//     double initAngle = 90;                  // the default
//     RegionArg _CurrentRegion;
//     void init() override;                   // registers its listeners
//   };
//
//   HELIX_DEFINE_SCRIPT(Design_2_2_FaceMouse, quorvel::api::GameActorScript) {
//     c.attribute("x", "x", &Design_2_2_FaceMouse::x)   // its own field name
//         .attribute("Initial Angle", "initAngle", &Design_2_2_FaceMouse::initAngle)
//         .attribute("Current Region", &Design_2_2_FaceMouse::_CurrentRegion);
//   }                                         // other members (c.method) after
//
// The game's classes derive from api/GameScripts.h's GameSceneScript and
// GameActorScript, which add every group of script operations to
// SceneScript and ActorScript; this header never includes them.
//
// A declared actor script needs no constructor: the form stores the actor.
//
// Without a field name of its own, an attribute's field is "_" followed by
// the letters and digits of its display name ("Win?" gives "_Win", "1-6"
// gives "_16"); a name the class already has gets the lowest free number
// from 2 on ("Region1" beside "Region 1" gives "_Region12"). Name the C++
// member the same. The class still has to be registered with the game's
// start-up list.
//
// Depends on: Script, SceneScript, ActorScript, the runtime's ClassBuilder.
// Does not: register the class by name.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

// One entry of a script's name map: a declared attribute, with the empty
// value of its kind that creation without construction leaves in its
// field, or an actor behaviour's "Actor" entry for the base's `actor`.
struct DeclaredAttribute {
  std::string displayName;
  std::string fieldName;
  runtime::Dynamic emptyValue;
  bool baseField = false;  // the "Actor" entry: no field of the class's own
};
// In declaration order.
using AttributeNames = std::vector<DeclaredAttribute>;

// The field name rule, against the names already taken in the class.
std::string attributeFieldName(const std::string& displayName, const runtime::Class& cls);

// The actor among a script factory's arguments (index 1), or null when that
// is not an actor.
std::shared_ptr<models::Actor> actorArgument(runtime::Args args);

// Whether a class of that short name is a behaviour ("Design_...") rather
// than an actor type's or a scene's event script.
bool isBehaviorClassName(std::string_view shortName);

// Fills a new script's name map, display name -> field name, in
// declaration order.
void fillNameMap(Script& script, const AttributeNames& names);

// Leaves a script as creation without construction would have made it:
// no behaviour, no maps, no name map, its attributes at their empty values.
void emptyScript(Script& script, const AttributeNames& names);

// A value written by name into an attribute of kind T.
template <class T, class Enable = void>
struct AttributeValue {
  static T from(const runtime::Dynamic& v) { return runtime::Convert<T>::from(v); }
};
template <>
struct AttributeValue<bool> {
  static bool from(const runtime::Dynamic& v);
};
template <class T>
struct AttributeValue<std::shared_ptr<T>,
                      std::enable_if_t<std::is_base_of_v<runtime::Object, T> || runtime::ObjectInterface<T>::value>> {
  static std::shared_ptr<T> from(const runtime::Dynamic& v) {
    return v.isObject() ? std::dynamic_pointer_cast<T>(v.asObject()) : nullptr;
  }
};

template <class Self>
class ScriptBuilder : public runtime::ClassBuilder<Self> {
 public:
  ScriptBuilder(runtime::Class& cls, AttributeNames& names)
      : runtime::ClassBuilder<Self>(cls), cls_(cls), names_(names) {
    static_assert(std::is_base_of_v<Script, Self>);
    cls.setFactory([](runtime::Args args) -> runtime::ObjectPtr {
      // The members' initialisers are the attributes' defaults.
      auto script = std::make_shared<Self>();
      if constexpr (std::is_base_of_v<ActorScript, Self>) script->actor = actorArgument(args);
      fillNameMap(*script, Self::attributeNames());
      return script;
    });
    cls.setEmptyFactory([]() -> runtime::ObjectPtr {
      auto script = std::make_shared<Self>();
      emptyScript(*script, Self::attributeNames());
      if constexpr (std::is_base_of_v<ActorScript, Self>) script->actor = nullptr;
      return script;
    });
    cls.listOwnFieldsFirst();
  }

  // An attribute whose field follows the field name rule.
  template <class T, class C>
  ScriptBuilder& attribute(const std::string& displayName, T C::*member) {
    return attribute(displayName, attributeFieldName(displayName, cls_), member);
  }

  // An attribute that names its own field.
  template <class T, class C>
  ScriptBuilder& attribute(const std::string& displayName, std::string fieldName, T C::*member) {
    static_assert(std::is_base_of_v<C, Self>);
    static_assert(std::is_default_constructible_v<T>);
    if (cls_.findField(fieldName))
      throw std::logic_error(cls_.name() + " declares the field " + fieldName + ", which it already has");
    cls_.addField(fieldName,
                  {[member](runtime::Object& o) { return runtime::Convert<T>::to(static_cast<Self&>(o).*member); },
                   [member](runtime::Object& o, const runtime::Dynamic& v) {
                     static_cast<Self&>(o).*member = AttributeValue<T>::from(v);
                   }});
    names_.push_back({displayName, std::move(fieldName), runtime::Convert<T>::to(T{})});
    return *this;
  }

  // Places an actor behaviour's "Actor" -> `actor` entry here in the name
  // map rather than first.
  ScriptBuilder& actorEntry() {
    static_assert(std::is_base_of_v<ActorScript, Self>);
    names_.push_back(actorName());
    actorEntryPlaced_ = true;
    return *this;
  }

  // Run once the declaration is complete (HELIX_DEFINE_SCRIPT).
  void finish(std::string_view shortName) {
    if constexpr (std::is_base_of_v<ActorScript, Self>)
      if (!actorEntryPlaced_ && isBehaviorClassName(shortName)) names_.insert(names_.begin(), actorName());
  }

 private:
  static DeclaredAttribute actorName() { return {"Actor", "actor", {}, true}; }

  runtime::Class& cls_;
  AttributeNames& names_;
  bool actorEntryPlaced_ = false;
};

}  // namespace quorvel::behavior

#define HELIX_SCRIPT(Self)                                                    \
 public:                                                                      \
  static ::runtime::Class& staticClass();                                     \
  const ::runtime::Class& getClass() const override { return staticClass(); } \
  std::string toString() const override { return #Self; }                     \
  static const ::quorvel::behavior::AttributeNames& attributeNames();         \
  static void describe(::quorvel::behavior::ScriptBuilder<Self>& c);

#define HELIX_DEFINE_SCRIPT(Self, Base)                                                                \
  static ::quorvel::behavior::AttributeNames& Self##_attributeNames() {                                \
    static ::quorvel::behavior::AttributeNames names;                                                  \
    return names;                                                                                      \
  }                                                                                                    \
  const ::quorvel::behavior::AttributeNames& Self::attributeNames() {                                  \
    staticClass();                                                                                     \
    return Self##_attributeNames();                                                                    \
  }                                                                                                    \
  ::runtime::Class& Self::staticClass() {                                                              \
    static ::runtime::Class cls("scripts." #Self, &Base::staticClass(), [](::runtime::Class& target) { \
      ::quorvel::behavior::ScriptBuilder<Self> builder(target, Self##_attributeNames());               \
      Self::describe(builder);                                                                         \
      builder.finish(#Self);                                                                           \
    });                                                                                                \
    return cls;                                                                                        \
  }                                                                                                    \
  void Self::describe([[maybe_unused]] ::quorvel::behavior::ScriptBuilder<Self>& c)
