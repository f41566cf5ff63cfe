// The index of the game's scripts (src/scripts/README.md) against the
// classes the start-up list really registers: a newcomer goes from a dotted
// name the game data uses to its file and to the play test that plays it,
// so a class missing from the index, an entry for a class nobody
// registers, an entry under a file that does not hold the class, and a
// test file that is not there are all faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Class.h"
#include "runtime/RegisteredClasses.h"
#include "scripts/ScriptsStartup.h"

namespace {

namespace fs = std::filesystem;

const fs::path PROJECT_DIR = HELIX_PROJECT_DIR;
const fs::path SCRIPTS_DIR = PROJECT_DIR / "src" / "scripts";

struct IndexEntry {
  std::string name;    // "scripts.ActorEvents_33"
  std::string source;  // under src/scripts: "phage/ViralGenomes.h"
  // Under the project: "tests/play/phage/PhageLifeCycleTest.cpp", or "none".
  std::string playTest;
  int line;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A table cell without its padding and its code quotes.
std::string cellText(std::string cell) {
  const auto first = cell.find_first_not_of(" `");
  const auto last = cell.find_last_not_of(" `");
  return first == std::string::npos ? "" : cell.substr(first, last - first + 1);
}

// The index's rows: every table line whose first cell is a dotted name,
// "| `scripts.X` | `folder/File.h` | `tests/play/.../XTest.cpp` | what it is |".
std::vector<IndexEntry> readIndex() {
  std::vector<IndexEntry> entries;
  std::istringstream text(readFile(SCRIPTS_DIR / "README.md"));
  std::string line;
  for (int number = 1; std::getline(text, line); ++number) {
    if (line.rfind("| `scripts.", 0) != 0) continue;
    std::vector<std::string> cells;
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cellText(cell));
    entries.push_back({cells.at(0), cells.size() > 1 ? cells[1] : "", cells.size() > 2 ? cells[2] : "", number});
  }
  return entries;
}

// The dotted names scripts::startup() registers, on an empty registry; the
// classes registered before are registered again afterwards.
std::set<std::string> namesStartupRegisters() {
  const std::vector<runtime::Class*> before = runtime::registeredClasses();
  runtime::clearClassRegistry();
  scripts::startup();
  std::set<std::string> names;
  for (const runtime::Class* cls : runtime::registeredClasses()) names.insert(cls->name());
  for (runtime::Class* cls : before) runtime::registerClass(*cls);
  return names;
}

// Whether a source text defines or lists the class of that short name: the
// name as a word (its class, or the macro that makes it), or, for a family
// whose names are built at run time from a table's type numbers, the
// number opening a row of a table ("{33, ..." or "{40}").
bool holdsClass(const std::string& text, const std::string& shortName) {
  if (std::regex_search(text, std::regex("\\b" + shortName + "\\b"))) return true;
  std::smatch typeId;
  if (!std::regex_match(shortName, typeId, std::regex("ActorEvents_([0-9]+)"))) return false;
  return std::regex_search(text, std::regex("(^|[^A-Za-z0-9_])\\{\\s*" + typeId[1].str() + "\\s*[,}]"));
}

struct HoldsCase {
  const char* text;
  const char* shortName;
  bool holds;
};

TEST(ScriptIndex, AFileHoldsAClassByItsNameOrByTheRowOfItsTypeNumber) {
  const HoldsCase cases[] = {
      {"HELIX_DEFINE_SCRIPT(SceneEvents_44, GameSceneScript) {", "SceneEvents_44", true},
      {"HELIX_LEVEL_SCENE(SceneEvents_9, 9)", "SceneEvents_9", true},
      {"inline constexpr std::array<PartKind, 4> partKinds{{\n    {15, 0, 0},", "ActorEvents_15", true},
      {"std::array<Steered, 2> steered{{{40}, {42}}};", "ActorEvents_42", true},
      {"    {163, false}, {167, false},", "ActorEvents_167", true},
      // Another name or another number is not the class.
      {"HELIX_DEFINE_SCRIPT(SceneEvents_440, GameSceneScript)", "SceneEvents_44", false},
      {"    {163, false}, {167, false},", "ActorEvents_16", false},
      // A number in a list that is no table's row, nor a number elsewhere.
      {"static constexpr std::array<int, 3> PART_TYPES{15, 19, 13};", "ActorEvents_15", false},
      {"setXCenter(15, 0);", "ActorEvents_15", false},
      // A name with no table behind it holds only by its name.
      {"{7, 1}", "Design_7_7_8WayMovement", false},
  };
  for (const HoldsCase& c : cases)
    EXPECT_EQ(holdsClass(c.text, c.shortName), c.holds) << c.shortName << " in: " << c.text;
}

TEST(ScriptIndex, ListsEveryClassTheStartupRegistersAndNoOther) {
  const std::set<std::string> registered = namesStartupRegisters();
  ASSERT_FALSE(registered.empty());
  std::map<std::string, int> listed;
  for (const IndexEntry& entry : readIndex()) {
    EXPECT_TRUE(listed.emplace(entry.name, entry.line).second)
        << entry.name << " is listed twice (README.md lines " << listed[entry.name] << " and " << entry.line << ")";
    EXPECT_TRUE(registered.count(entry.name))
        << entry.name << " (README.md line " << entry.line << ") is not registered by scripts::startup()";
  }
  for (const std::string& name : registered)
    EXPECT_TRUE(listed.count(name)) << name << " is registered by scripts::startup() but missing from README.md";
}

TEST(ScriptIndex, EachEntryNamesTheFileThatHoldsItsClassAndATestThatIsThere) {
  const std::vector<IndexEntry> entries = readIndex();
  ASSERT_FALSE(entries.empty());
  for (const IndexEntry& entry : entries) {
    const std::string where = entry.name + " (README.md line " + std::to_string(entry.line) + ")";
    const fs::path source = SCRIPTS_DIR / entry.source;
    if (entry.source.empty() || !fs::is_regular_file(source)) {
      ADD_FAILURE() << where << ": no file src/scripts/" << entry.source;
    } else {
      const std::string shortName = entry.name.substr(entry.name.find('.') + 1);
      EXPECT_TRUE(holdsClass(readFile(source), shortName))
          << where << ": src/scripts/" << entry.source << " neither defines nor lists " << shortName;
    }
    // "none" stands for a class no scene holds and no test makes.
    if (entry.playTest == "none") continue;
    EXPECT_TRUE(entry.playTest.rfind("tests/", 0) == 0 && fs::is_regular_file(PROJECT_DIR / entry.playTest))
        << where << ": no test file " << entry.playTest;
  }
}

}  // namespace
