// A family of actor-type scripts: several classes "scripts.ActorEvents_<id>"
// that share one body and differ only in the values of their row in the
// family's table. Each row makes one class:
//
//   struct Orbit { int typeId; double centreX, centreY; };
//   inline constexpr std::array<Orbit, 5> orbits{{{52, 497, 191}, ...}};
//   class OrbitingActor : public quorvel::api::GameActorScript {
//    public:
//     explicit OrbitingActor(int typeId);    // finds its row (memberRow)
//     template <class Self>                  // optional: its attributes
//     static void declare(quorvel::behavior::ScriptBuilder<Self>& c);
//   };
//   registerFamily<OrbitingActor, orbits>();
//
// A body that needs nothing of its row has a default constructor. Each
// class is declared in the form of behavior/ScriptBuilder.h, with the
// dotted name, text form, factories and name map that form gives any
// script.
//
// Depends on: the declaration form. Does not: register anything until
// registerFamily is called (each folder's start-up list calls it).
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "com/quorvel/behavior/ScriptBuilder.h"
#include "runtime/Class.h"

namespace scripts {

template <class Body, int TypeId>
class ActorEvents final : public Body {
 public:
  // The actor type whose script this class is (a body's declaration may
  // depend on it).
  static constexpr int typeId = TypeId;

  ActorEvents() requires std::is_constructible_v<Body, int> : Body(TypeId) {}
  ActorEvents() requires(!std::is_constructible_v<Body, int>) = default;

  static std::string shortName() { return "ActorEvents_" + std::to_string(TypeId); }

  static runtime::Class& staticClass() {
    static runtime::Class cls("scripts." + shortName(), &Body::staticClass(), [](runtime::Class& target) {
      quorvel::behavior::ScriptBuilder<ActorEvents> builder(target, names());
      if constexpr (requires { Body::declare(builder); }) Body::declare(builder);
      builder.finish(shortName());
    });
    return cls;
  }
  const runtime::Class& getClass() const override { return staticClass(); }
  std::string toString() const override { return shortName(); }

  // What the declaration form's factories read.
  static const quorvel::behavior::AttributeNames& attributeNames() {
    staticClass();
    return names();
  }

 private:
  static quorvel::behavior::AttributeNames& names() {
    static quorvel::behavior::AttributeNames attributeNames;
    return attributeNames;
  }
};

template <class Body, const auto& members, std::size_t... row>
void registerRows(std::index_sequence<row...>) {
  runtime::registerClasses<ActorEvents<Body, members[row].typeId>...>();
}

// Registers one class per row of `members` (rows with a `typeId`).
template <class Body, const auto& members>
void registerFamily() {
  registerRows<Body, members>(std::make_index_sequence<std::size(members)>{});
}

// The row of `members` for the actor type; the first row for an id the
// table lacks (never made: only the table's rows become classes).
template <class Members>
const auto& memberRow(const Members& members, int typeId) {
  for (const auto& row : members)
    if (row.typeId == typeId) return row;
  return *std::begin(members);
}

}  // namespace scripts
