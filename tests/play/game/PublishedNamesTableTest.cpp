// Every member the engine and the game publish by name answers, checked
// against the class registry of the real game after its own start-up. The
// table beside this file (published-names.tsv) lists each member: its class
// as registered, its name, its kind ("field", "static field", "method",
// "static method", alternatives joined by " or ", "member" for any of them,
// "class" for the class itself and "class+create" for a class made by name)
// and whether a script may write it ("yes", "no", or "-" where nothing is
// promised either way).
//
// A row is found with its kind; a writable row takes a write-back of its own
// value by name and reads back the same value; a row marked "no" refuses a
// write with a text error. Instance members are reached on an object of the
// class: the running game's own where it has one (the engine, an actor of the
// title), else one made by name as scripts and the engine make them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/system/FileSystem.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "runtime/Object.h"
#include "vrk/io/VrkReader.h"

namespace {

using runtime::Dynamic;

constexpr int START_UP = 44, TITLE = 57;

struct Row {
  std::string className, member, kind, writable;
  int line = 0;
  std::string where() const { return className + "." + member + " (" + kind + ", line " + std::to_string(line) + ")"; }
};

std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

std::vector<Row> readTable() {
  std::ifstream in(std::string(HELIX_PROJECT_DIR) + "/tests/play/game/published-names.tsv");
  std::vector<Row> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    auto cells = split(text, "\t");
    if (cells.size() != 4) ADD_FAILURE() << "line " << line << " has " << cells.size() << " cells: " << text;
    if (cells.size() == 4) rows.push_back({cells[0], cells[1], cells[2], cells[3], line});
  }
  return rows;
}

const std::vector<Row>& table() {
  static const std::vector<Row> rows = readTable();
  return rows;
}

bool answers(const runtime::Class& cls, const std::string& member, const std::string& kind) {
  if (kind == "field") return cls.findField(member);
  if (kind == "static field") return cls.findStaticField(member);
  if (kind == "method") return cls.findMethod(member);
  if (kind == "static method") return cls.findStaticMethod(member);
  if (kind == "member")
    return cls.findField(member) || cls.findMethod(member) || cls.findStaticField(member) ||
           cls.findStaticMethod(member);
  if (kind == "class") return true;
  if (kind == "class+create") return cls.canCreate();
  ADD_FAILURE() << "unknown kind " << kind;
  return false;
}

// What is wrong with a row, or "".
std::string lookUp(const Row& row) {
  const runtime::Class* cls = runtime::findClass(row.className);
  if (!cls) return "no class " + row.className;
  for (const auto& kind : split(row.kind, " or "))
    if (answers(*cls, row.member, kind)) return "";
  return "not found";
}

// Whether a write is on the class's static (a field that is static, or a
// "field or static field" row whose class holds it as a static).
bool isStaticWrite(const runtime::Class& cls, const Row& row) {
  if (row.kind == "static field") return true;
  if (row.kind == "field") return false;
  return cls.findStaticField(row.member) && !cls.findField(row.member);
}

// A value read back after a write of it: the same reference, or an equal
// value. A getter that makes a new object or container on every read (a
// copy of what the class holds) must read back one of the same class or the
// same elements.
std::string differs(const Dynamic& before, const Dynamic& again, const Dynamic& after) {
  if (before.identity() && again.identity() != before.identity()) {
    if (after.type() != before.type()) return "reads back " + after.toString();
    if (before.isObject()) {
      return &after.asObject()->getClass() == &before.asObject()->getClass() ? "" : "reads back " + after.toString();
    }
    return after.toString() == before.toString() ? ""
                                                 : "wrote " + before.toString() + ", reads back " + after.toString();
  }
  if (before.identity() || after.identity())
    return before.identity() == after.identity() ? "" : "reads back another " + after.toString();
  if (before.isFloat() && after.isFloat() && std::isnan(before.toFloat()) && std::isnan(after.toFloat())) return "";
  return before == after ? "" : "wrote " + before.toString() + ", reads back " + after.toString();
}

std::string writeBack(const std::function<Dynamic()>& get, const std::function<void(const Dynamic&)>& set) {
  try {
    Dynamic before = get();
    Dynamic again = get();
    set(before);
    return differs(before, again, get());
  } catch (const runtime::Error& e) {
    return std::string("refused: ") + e.what();
  }
}

std::string failureList(const std::vector<std::string>& failures) {
  std::ostringstream out;
  out << failures.size() << " rows:\n";
  for (const auto& f : failures) out << "  " << f << "\n";
  return out.str();
}

// The actor's tables that the physics world fills and ends: a script reads
// them but never replaces them.
const std::set<std::string> WORLD_TABLES = {"contacts", "regionContacts", "collisions", "simpleCollisions"};

class PublishedNamesTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = std::make_unique<play::PlayGame>(play::PlaySetup{START_UP, "", TITLE, {}});
    play::screens::arrive(*game_, TITLE);
  }
  static void TearDownTestSuite() { game_.reset(); }

  // An object of the class to read and write instance members on, or null
  // with the reason in `why`.
  runtime::ObjectPtr instanceOf(const runtime::Class& cls, std::string& why) {
    auto found = instances_.find(cls.name());
    if (found != instances_.end()) return found->second;
    runtime::ObjectPtr made;
    try {
      made = make(cls);
    } catch (const runtime::Error& e) {
      why = std::string("cannot be made: ") + e.what();
    }
    if (made) instances_[cls.name()] = made;
    return made;
  }

  runtime::ObjectPtr make(const runtime::Class& cls) {
    auto& engine = game_->engine();
    if (cls.name() == engine.getClass().name()) return engine.self();
    if (cls.isSubclassOf(quorvel::models::Actor::staticClass()) && cls.name() == "com.quorvel.models.Actor")
      return titleActor();
    if (cls.name().rfind("scripts.", 0) == 0) {
      if (cls.name().rfind("scripts.ActorEvents_", 0) == 0 || isActorBehaviour(cls.name())) {
        const Dynamic args[] = {Dynamic(0), Dynamic(titleActor()), Dynamic()};
        return cls.create(args);
      }
      const Dynamic args[] = {Dynamic(0), Dynamic()};
      return cls.create(args);
    }
    if (cls.name().rfind("com.quorvel.io.vrk.", 0) == 0 || cls.name().rfind("vrk.", 0) == 0) {
      const Dynamic args[] = {Dynamic(reader())};
      // The base of the record views is reached through one of them.
      if (cls.name() == "vrk.core.VrkObject") return runtime::createInstance("com.quorvel.io.vrk.VrkMusic", args);
      return cls.create(args);
    }
    if (cls.name() == "com.quorvel.models.actor.Animation") {
      // One frame of 10 by 10, shown for 100 ms.
      const Dynamic args[] = {Dynamic(0),     Dynamic("by name"), Dynamic(),   Dynamic(),   Dynamic(),
                              Dynamic(false), Dynamic(false),     Dynamic(10), Dynamic(10), Dynamic(0.0),
                              Dynamic(0.0),   oneFrame(),         Dynamic(1),  Dynamic(1),  Dynamic(1)};
      return cls.create(args);
    }
    if (cls.name() == "com.quorvel.graphics.shaders.PostProcess") {
      const Dynamic args[] = {Dynamic(), Dynamic("void main() { gl_FragColor = vec4(1.0); }"), Dynamic(true)};
      return cls.create(args);
    }
    if (cls.canCreate()) return cls.create({});
    if (cls.canCreateEmpty()) return cls.createEmpty();
    runtime::throwText("no factory");
  }

  static Dynamic oneFrame() { return Dynamic::array({Dynamic(100)}); }

  static bool isActorBehaviour(const std::string& name) {
    static const std::set<std::string> actorBehaviours = {"scripts.Design_1_1_FireBullet",
                                                          "scripts.Design_2_2_FaceMouse",
                                                          "scripts.Design_6_6_StayInBounds",
                                                          "scripts.Design_7_7_8WayMovement",
                                                          "scripts.Design_24_24_RandomMovement",
                                                          "scripts.Design_25_25_StayinCircleRegion",
                                                          "scripts.Design_91_91_movetocenter",
                                                          "scripts.Design_136_136_OnScreenButton",
                                                          "scripts.Design_165_165_CannotExitScreen",
                                                          "scripts.Design_166_166_AnchortoScreen",
                                                          "scripts.Design_167_167_Fullscreenmodeafteeclick",
                                                          "scripts.Design_174_174_TextInput",
                                                          "scripts.Design_176_176_OpenURLModified"};
    return actorBehaviours.count(name) > 0;
  }

  runtime::ObjectPtr titleActor() {
    for (int id = 0; id < 1000; ++id)
      if (auto actor = game_->actor(id)) return actor;
    runtime::throwText("the title has no actor");
  }

  std::shared_ptr<vrk::io::VrkReader> reader() {
    if (!reader_) {
      std::ifstream in(kit::FileSystem::executableFolder() + "/assets/data/game.vrk", std::ios::binary);
      vrk::io::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      reader_ = std::make_shared<vrk::io::VrkReader>(quorvel::io::vrk::Typedefs::get(), false, true);
      reader_->readData(std::move(bytes));
    }
    return reader_;
  }

  static std::unique_ptr<play::PlayGame> game_;
  std::map<std::string, runtime::ObjectPtr> instances_;
  std::shared_ptr<vrk::io::VrkReader> reader_;
};

std::unique_ptr<play::PlayGame> PublishedNamesTable::game_;

TEST_F(PublishedNamesTable, EveryRowAnswersWithItsKind) {
  std::vector<std::string> failures;
  for (const auto& row : table())
    if (auto wrong = lookUp(row); !wrong.empty()) failures.push_back(row.where() + ": " + wrong);
  EXPECT_TRUE(failures.empty()) << failureList(failures);
}

TEST_F(PublishedNamesTable, EveryWritableRowTakesItsOwnValueBack) {
  std::vector<std::string> failures;
  for (const auto& row : table()) {
    if (row.writable != "yes" || !lookUp(row).empty()) continue;
    const runtime::Class& cls = *runtime::findClass(row.className);
    std::string wrong;
    if (isStaticWrite(cls, row)) {
      wrong =
          writeBack([&] { return cls.getStatic(row.member); }, [&](const Dynamic& v) { cls.setStatic(row.member, v); });
    } else if (WORLD_TABLES.count(row.member) && row.className == "com.quorvel.models.Actor") {
      continue;  // refused on purpose: see the next test
    } else if (auto object = instanceOf(cls, wrong)) {
      wrong = writeBack([&] { return object->getField(row.member); },
                        [&](const Dynamic& v) { object->setField(row.member, v); });
    }
    if (!wrong.empty()) failures.push_back(row.where() + ": " + wrong);
  }
  EXPECT_TRUE(failures.empty()) << failureList(failures);
}

TEST_F(PublishedNamesTable, RowsMarkedNoAndTheWorldsTablesRefuseAWrite) {
  std::vector<std::string> failures;
  int refusalsTried = 0;
  for (const auto& row : table()) {
    bool worldTable = WORLD_TABLES.count(row.member) && row.className == "com.quorvel.models.Actor";
    if (row.writable != "no" && !worldTable) continue;
    const runtime::Class* cls = runtime::findClass(row.className);
    std::string why;
    auto object = cls ? instanceOf(*cls, why) : nullptr;
    if (!object) {
      failures.push_back(row.where() + ": no object to write on (" + why + ")");
      continue;
    }
    ++refusalsTried;
    try {
      object->setField(row.member, object->getField(row.member));
      failures.push_back(row.where() + ": took the write");
    } catch (const runtime::Error& e) {
      if (!e.isText()) failures.push_back(row.where() + ": refused with a value that is not a text");
    }
  }
  EXPECT_GT(refusalsTried, 0);
  EXPECT_TRUE(failures.empty()) << failureList(failures);
}

}  // namespace
