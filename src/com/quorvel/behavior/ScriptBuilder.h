// The declaration form of the game's script classes. A script states its
// class, its attributes (display name and field) and its code; the form
// gives it the contract behaviours rely on: the dotted name "scripts." +
// the class name, a factory from the argument array a behaviour passes
// ((0, null) for a scene script, (0, actor, null) for an actor script), the
// name map from each attribute's display name to its field name, and the
// fields reset to their defaults when the script is made.
//
//   class SceneEvents_44 : public quorvel::api::GameSceneScript {
//     HELIX_SCRIPT(SceneEvents_44)
//    public:
//     double _Speed = 0;
//     bool _Win = false;
//     void init() override;
//   };
//
//   HELIX_DEFINE_SCRIPT(SceneEvents_44, quorvel::api::GameSceneScript) {
//     c.attribute("Speed", &SceneEvents_44::_Speed)
//         .attribute("Win?", &SceneEvents_44::_Win);   // attributes first,
//     c.method("onWin", &SceneEvents_44::onWin);        // then the rest
//   }
//
// The game's classes derive from api/GameScripts.h's GameSceneScript and
// GameActorScript, which add every group of script operations to
// SceneScript and ActorScript; this header never includes them.
//
// A declared actor script needs no constructor: the form stores the actor
// given at index 1 of the arguments (null when that is not an actor).
//
// An attribute's field name is "_" followed by the letters and digits of
// its display name ("Win?" gives "_Win", "1-6" gives "_16"); a name the
// class already has gets the lowest free number from 2 on ("Region1"
// beside "Region 1" gives "_Region12"). Name the C++ member the same.
// The class still has to be registered with the game's start-up list.
//
// Depends on: Script, SceneScript, ActorScript, the runtime's ClassBuilder.
// Does not: register the class by name.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

// One declared attribute: its display name, its field name and the default
// of its type (0, false, "", null) that a new script's field is set to.
struct DeclaredAttribute {
  std::string displayName;
  std::string fieldName;
  runtime::Dynamic defaultValue;
};
// In declaration order.
using AttributeNames = std::vector<DeclaredAttribute>;

// The field name rule, against the names already taken in the class.
std::string attributeFieldName(const std::string& displayName, const runtime::Class& cls);

// The actor among a script factory's arguments (index 1), or null when that
// is not an actor.
std::shared_ptr<models::Actor> actorArgument(runtime::Args args);

// Fills a new script's name map (display name -> field name, in
// declaration order) and resets its attribute fields.
void declareAttributes(Script& script, const AttributeNames& names);

template <class Self>
class ScriptBuilder : public runtime::ClassBuilder<Self> {
 public:
  ScriptBuilder(runtime::Class& cls, AttributeNames& names) : runtime::ClassBuilder<Self>(cls), cls_(cls), names_(names) {
    static_assert(std::is_base_of_v<Script, Self>);
    cls.setFactory([](runtime::Args args) -> runtime::ObjectPtr {
      auto script = std::make_shared<Self>();
      if constexpr (std::is_base_of_v<ActorScript, Self>) script->actor = actorArgument(args);
      declareAttributes(*script, Self::attributeNames());
      return script;
    });
  }

  template <class T, class C>
  ScriptBuilder& attribute(const std::string& displayName, T C::*member) {
    static_assert(std::is_default_constructible_v<T>);
    std::string field = attributeFieldName(displayName, cls_);
    runtime::ClassBuilder<Self>::field(field, member);
    names_.push_back({displayName, std::move(field), runtime::Convert<T>::to(T{})});
    return *this;
  }

 private:
  runtime::Class& cls_;
  AttributeNames& names_;
};

}  // namespace quorvel::behavior

#define HELIX_SCRIPT(Self)                                                      \
 public:                                                                        \
  static ::runtime::Class& staticClass();                                       \
  const ::runtime::Class& getClass() const override { return staticClass(); }   \
  static const ::quorvel::behavior::AttributeNames& attributeNames();           \
  static void describe(::quorvel::behavior::ScriptBuilder<Self>& c);

#define HELIX_DEFINE_SCRIPT(Self, Base)                                                                  \
  static ::quorvel::behavior::AttributeNames& Self##_attributeNames() {                                  \
    static ::quorvel::behavior::AttributeNames names;                                                    \
    return names;                                                                                        \
  }                                                                                                      \
  const ::quorvel::behavior::AttributeNames& Self::attributeNames() {                                    \
    staticClass();                                                                                       \
    return Self##_attributeNames();                                                                      \
  }                                                                                                      \
  ::runtime::Class& Self::staticClass() {                                                                \
    static ::runtime::Class cls("scripts." #Self, &Base::staticClass(), [](::runtime::Class& target) {   \
      ::quorvel::behavior::ScriptBuilder<Self> builder(target, Self##_attributeNames());                 \
      Self::describe(builder);                                                                           \
    });                                                                                                  \
    return cls;                                                                                          \
  }                                                                                                      \
  void Self::describe([[maybe_unused]] ::quorvel::behavior::ScriptBuilder<Self>& c)
