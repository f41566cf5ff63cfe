// The viral genomes (the strands of phage DNA that drift into the cell):
// eight actor types, four plain ones for phases 1 and 2 and four coloured
// ones for phase 3 on. A genome
// - counts itself in "Actors on Stage", draws its colour (coloured kinds),
//   shrinks to two thirds and turns 45 degrees by its quarter of the screen;
// - drifts towards the screen centre, 2 pixels per axis per step (1 pixel on
//   the middle column), until its centre is within 173 pixels of it;
// - once all four corners of its frame lie within 205 pixels it is "In
//   Region" for good: it wanders, a new one of eight directions every 0.5 s,
//   and builds phage parts at its centre every period (heads, tails and
//   fibres in turn, by "Counter Variable"), none once the level is won; the
//   late kind (79) releases a defensive protein instead one time in five
//   from phase 4 on;
// - touched by the level's player actor it shows its cut animation and
//   leaves the stage shortly after.
//
// The kinds differ in their colours, the player actor they react to, their
// parts period, the order of their update listeners, their removal delay
// and where (and whether) the cut takes them off "Actors on Stage": the
// table below. All share one body.
//
// Depends on: the script API (game attributes, actors, tasks, listeners).
// Does not: count catches (the level scenes do, keyed on these type ids).
#pragma once

#include <array>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/models/Region.h"  // its attribute declarations convert regions
#include "runtime/Dynamic.h"

namespace scripts::phage {

// Where the cut takes the genome off "Actors on Stage": always in the removal
// task, which runs once however often the player touched it, so every cut
// genome comes off the count exactly once.
enum class Uncount {
  beforeRecycling,  // in the removal task, then recycled
  afterRecycling,   // in the removal task, once recycled
};

struct GenomeKind {
  int typeId;
  int colours;                       // 0 for the plain kinds
  std::array<const char*, 4> looks;  // the animation of each colour, 1 to 4
  std::array<const char*, 4> cuts;   // the cut animation of each colour
  bool lastCutForOtherColours;       // a colour out of range shows the last cut
  int playerType;                    // the actor type whose touch cuts it
  double partsPeriodMs;
  bool regionCheckFirst;  // update order R, C, A (else A, C, R)
  double removalDelayMs;
  Uncount uncount;
};

// clang-format off
inline constexpr std::array<GenomeKind, 8> genomeKinds{{
    // type colours looks                                  cuts                                  last  player parts  R first removal uncount
    {33,  0, {},                                       {"Cut"},                                 true,  40,  2200, true,  750, Uncount::beforeRecycling},
    {35,  0, {},                                       {"Cut"},                                 true,  42,  2100, false, 750, Uncount::beforeRecycling},
    {37,  0, {},                                       {"Cut"},                                 true,  44,  2000, true,  750, Uncount::beforeRecycling},
    {17,  0, {},                                       {"Cut"},                                 true,  46,  1900, false, 750, Uncount::beforeRecycling},
    {142, 2, {"Blue", "Red"},                          {"CutB", "CutR"},                        true,  136, 2800, false, 500, Uncount::beforeRecycling},
    {144, 2, {"Orange", "Green"},                      {"CutO", "CutG"},                        true,  138, 2700, false, 500, Uncount::beforeRecycling},
    {146, 3, {"Blue", "Red", "Orange"},                {"CutB", "CutR", "CutO"},                true,  140, 2600, false, 500, Uncount::beforeRecycling},
    {79,  4, {"Blue", "Red", "Orange", "Green"},       {"CutB", "CutR", "CutO", "CutG"},        false, 81,  2500, false, 500, Uncount::afterRecycling},
}};
// clang-format on

class ViralGenome : public quorvel::api::GameActorScript {
 public:
  static constexpr double SCALE = 0.666;
  static constexpr double APPROACH_RADIUS = 173;
  static constexpr double REGION_RADIUS = 205;
  static constexpr double WANDER_MS = 500;
  static constexpr double WANDER_SPEED = 10;
  static constexpr int PROTEIN_TYPE = 198;
  static constexpr int PROTEIN_TYPE_OWNER = 79;  // the only kind that releases proteins
  // The parts in the order "Counter Variable" builds them.
  static constexpr std::array<int, 3> PART_TYPES{15, 19, 13};

  explicit ViralGenome(int typeId);

  // Attributes, in declaration order; only "In Region", "Colorr" and
  // "Switcher" are used here, the others are reachable by name.
  double _Time = 0;
  RegionArg _Region0;
  double _RNG = 0;
  double _RNGy = 0;
  double _RNG2 = 0;
  runtime::Dynamic _Region1;
  RegionArg _Region12;
  double _16 = 0;
  bool _InRegion = false;
  double _13 = 0;
  double _DirectionSetter = 0;
  runtime::Dynamic _Color;
  double _Colorr = 0;    // the colour drawn by init, 1 to the kind's count
  double _Switcher = 0;  // the protein draw, declared by the late kind alone

  void init() override;

  template <class Self>
  static void declare(quorvel::behavior::ScriptBuilder<Self>& c) {
    c.attribute("Time", &ViralGenome::_Time)
        .attribute("Region 0", &ViralGenome::_Region0)
        .attribute("RNG", &ViralGenome::_RNG)
        .attribute("RNGy", &ViralGenome::_RNGy)
        .attribute("RNG2", &ViralGenome::_RNG2)
        .attribute("Region 1", &ViralGenome::_Region1)
        .attribute("Region1", &ViralGenome::_Region12)
        .attribute("1-6", &ViralGenome::_16)
        .attribute("In Region", &ViralGenome::_InRegion)
        .attribute("1-3", &ViralGenome::_13)
        .attribute("Direction Setter", &ViralGenome::_DirectionSetter)
        .attribute("Color", &ViralGenome::_Color)
        .attribute("Colorr", &ViralGenome::_Colorr);
    if constexpr (Self::typeId == PROTEIN_TYPE_OWNER) c.attribute("Switcher", &ViralGenome::_Switcher);
  }

 private:
  void turnByQuarter();
  void approach();
  void followCentreLine();
  void checkRegion();
  void wander();
  void buildPart();
  void onCollision(const quorvel::models::actor::Collision& collision);
  void remove();

  const GenomeKind& kind_;
};

void registerViralGenomes();

}  // namespace scripts::phage
