#include "scripts/screens/NameEntryScene.h"

#include <memory>
#include <vector>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/screens/TextLines.h"

namespace scripts {

namespace {

using screens::TextLine;

constexpr int32_t NAME_BOX = 4;
constexpr int32_t PROMPT_FONT = 28, ENTRY_FONT = 155;

// The attribute's value in its text form ("null" when it is not set).
std::string attributeText(const char* name) { return quorvel::api::ScriptScenes::getGameAttribute(name).toString(); }

}  // namespace

HELIX_DEFINE_SCRIPT(SceneEvents_69, quorvel::api::GameSceneScript) {}

void SceneEvents_69::init() {
  if (auto box = getActor(NAME_BOX)) box->setX(getScreenWidth() * 0.5 - box->getWidth() * 0.5);
  addWhenDrawingListener(nullptr, drawingListener(*this, [](SceneEvents_69&, quorvel::graphics::G& g) {
                           // The score stands below its heading's tallest
                           // glyph, with a gap, and above the text field.
                           const std::vector<TextLine> lines{
                               {PROMPT_FONT, 30, "Enter a player name:"},
                               {ENTRY_FONT, 100, attributeText("Player Name")},
                               {PROMPT_FONT, 160, "YOUR SCORE"},
                               {ENTRY_FONT, 195, attributeText("Bonus Score")},
                           };
                           for (const TextLine& line : lines) screens::drawLine(g, line);
                         }));
}

}  // namespace scripts
