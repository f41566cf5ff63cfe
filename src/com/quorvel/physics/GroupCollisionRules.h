// GroupCollisionRules: which collision groups meet — the table the contact
// filter and the mask lists ask, and each group's list of partner groups
// that a mask list takes over when a mask joins it.
//
// Owned here, below the models, so that the physics never reads the game
// model: the game model fills `game` when it reads the game file.
//
// Depends on: tsl::ordered_map. Does not: read game data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tsl/ordered_map.h>

namespace quorvel::physics {

struct GroupCollisionRules {
  // Row a, column b: group a collides with group b.
  std::vector<std::vector<bool>> table;
  // The groups each group pairs with, in the game file's order; a group
  // named only by pairs outside the table still has its list.
  tsl::ordered_map<int32_t, std::vector<int32_t>> partners;

  // Whether group a collides with group b; false for groups outside the table.
  bool collides(int32_t a, int32_t b) const {
    if (a < 0 || b < 0 || size_t(a) >= table.size() || size_t(b) >= table.size()) return false;
    return table[size_t(a)][size_t(b)];
  }
  // The partners of `group`; null when it has none listed.
  const std::vector<int32_t>* partnersOf(int32_t group) const {
    auto found = partners.find(group);
    return found == partners.end() ? nullptr : &found->second;
  }

  // The running game's rules; empty until the game model is read, and
  // emptied again by its restart.
  static GroupCollisionRules& game() {
    static GroupCollisionRules rules;
    return rules;
  }
};

}  // namespace quorvel::physics
