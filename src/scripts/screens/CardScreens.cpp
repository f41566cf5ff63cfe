/*
 * Supplies the actors, text lines and key routes of the eight text screens as rows keyed by scene
 * number. cardValues looks up a row, building the table on its first call. The story rows are
 * written out in full, while the act cards share actCard, which fixes their layout and leaves the
 * texts, second actor and target to the caller. The Next/Start routes lead from 41 through 58 and
 * 59 to the first act card, 60.
 */
#include "scripts/screens/CardScreens.h"

#include "com/quorvel/models/actor/ActorType.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace scripts {

// The header gives each class its scene number, which needs a row in makeCards: cardValues throws
// for a number without one.
HELIX_DEFINE_SCRIPT(SceneEvents_41, screens::TextCardScene) {}
HELIX_DEFINE_SCRIPT(SceneEvents_58, screens::TextCardScene) {}
HELIX_DEFINE_SCRIPT(SceneEvents_59, screens::TextCardScene) {
  c.attribute("DisplayCredits", &SceneEvents_59::_DisplayCredits);
}
HELIX_DEFINE_SCRIPT(SceneEvents_60, screens::TextCardScene) {}
HELIX_DEFINE_SCRIPT(SceneEvents_61, screens::TextCardScene) {}
HELIX_DEFINE_SCRIPT(SceneEvents_62, screens::TextCardScene) {}
HELIX_DEFINE_SCRIPT(SceneEvents_63, screens::TextCardScene) { c.attribute("Text Unit", &SceneEvents_63::_TextUnit); }
HELIX_DEFINE_SCRIPT(SceneEvents_64, screens::TextCardScene) {}

}  // namespace scripts

namespace scripts::screens {

namespace {

constexpr TransitionValues fadeOut(double s) { return {TransitionKind::fadeOut, s}; }
constexpr TransitionValues fadeIn(double s) { return {TransitionKind::fadeIn, s}; }
constexpr TransitionValues circleIn(double s) { return {TransitionKind::circleIn, s}; }

constexpr int32_t BODY_FONT = 78, TITLE_FONT = 171, CALL_OUT_FONT = 157;

// Routes made here leave with the same 1.0 fade-out; the caller picks how the target scene comes
// in.
KeyRoute next(int32_t target, TransitionValues enter) { return {"Next/Start", target, fadeOut(1.0), enter}; }

// An act card: actor 1 at two thirds, centred; its own actor 2; the act,
// its title, and one or two lines of what the act brings.
CardValues actCard(int32_t scene, ActorPlacement second, std::vector<std::string> texts, int32_t stage) {
  // A growth time of 0 brings actor 1 to two thirds at once. The one route goes from the card to
  // its stage.
  CardValues card{scene, {{1, false, Growth{0.666, 0}}, second}, {}, {}, {next(stage, circleIn(0.5))}};
  // Takes at most four texts, as the loop below indexes this layout by text. Act 1 passes three,
  // so it has no line at 190; the other acts pass four and fill 60, 90, 160 and 190.
  const std::vector<TextLine> layout = {{BODY_FONT, 60, ""}, {TITLE_FONT, 90, ""}, {BODY_FONT, 160, ""}, {0, 190, ""}};
  for (size_t i = 0; i < texts.size(); ++i) {
    TextLine line = layout[i];
    line.text = texts[i];
    card.lines.push_back(line);
  }
  return card;
}

std::vector<CardValues> makeCards() {
  // For the lines of a running paragraph: each gets LineWidth::firstLine, and the font id is 0
  // unless the caller gives one, as the opening line of each paragraph screen does.
  const auto block = [](double y, std::string text, int32_t font = 0) {
    return TextLine{font, y, std::move(text), LineWidth::firstLine};
  };
  std::vector<CardValues> cards;
  // The "enter" route skips the story, the instructions and the Act 1 card, going straight to
  // scene 0, where that card also leads.
  cards.push_back({41,
                   {{2, false, Growth{0.666, 0}},
                    {3, false, Growth{0.5, 0}, 1.0, 1.0},
                    {6, false, Growth{1.32, 5.0, Easing::quadOut}}},
                   {{TITLE_FONT, 70, "Welcome!"},
                    {BODY_FONT, 130, "You are Darro Amidane: heroic defender "},
                    {0, 160, "of a town called Dozuverov."}},
                   {},
                   {next(58, fadeIn(1.0)), {"enter", 0, fadeOut(1.0), circleIn(0.5)}}});
  // Actor 6 is placed without a growth in the first list and named again in the second, which
  // takes it to 0.96 with a time of 5.0.
  cards.push_back({58,
                   {{3, false, Growth{0.666, 0}}, {6}},
                   {block(60, "Your beloved home faces an ever-growing", BODY_FONT),
                    block(90, "threat: an army of ruthless helix sentinel."),
                    block(120, "These villainous viruses want to infiltrate"),
                    block(150, "Dozuverov and hijack its resources to build"),
                    block(180, "more copies of their lifeless, lethal soldiers."),
                    block(230, "As neighboring towns fall to phage forces,"),
                    block(260, "the survival of Dozuverov is in your hands!")},
                   {{6, false, Growth{0.96, 5.0, Easing::quadOut}}},
                   {next(59, fadeIn(1.0))}});
  cards.push_back({59,
                   {{3, true, Growth{0.666, 0, Easing::quadOut}}},
                   {block(60, "Use the mouse or trackpad to move through the", BODY_FONT),
                    block(90, "cellular streets towards the viral DNA and cut it"),
                    block(120, "apart before these genetic instructions are used"),
                    block(150, "to construct new pieces of the phage soldiers."),
                    block(200, "If all three parts of the phage are built, they"),
                    block(230, "will assemble into an unstoppable phage that"),
                    block(260, "will burst out of Dozuverov, causing damage."),
                    block(290, "If enough phages replicate and break through"),
                    block(320, "the walls of Dozuverov, you lose!"),
                    {CALL_OUT_FONT, 360, "Ready?"}},
                   {{3, true, Growth{1.0, 4.0, Easing::quadInOut}}},
                   {next(60, fadeIn(0.5))}});
  cards.push_back(actCard(60, {2, false, Growth{0.6, 0}},
                          {"Act 1:", "A Worthy Opponent", "Learn to recognize and target invading viral DNA."}, 0));
  cards.push_back(actCard(61, {2, false, Growth{0.666, 0}},
                          {"Act 2:", "Know Your Enemy", "Store viral DNA in spacer segments to recall later.",
                           "But watch out: they can get in your way."},
                          9));
  cards.push_back(actCard(62, {2},
                          {"Act 3:", "The Right Tool for the Job", "Use the number keys to switch guide RNAs",
                           "to the correct color for each DNA."},
                          14));
  // std::nullopt fills the place of the growth so that the fields after it can be given by
  // position.
  cards.push_back(actCard(63, {2, false, std::nullopt, 0.5, 0.45},
                          {"Act 4:", "A Wrench in the Gears", "Phages now make their own defensive proteins",
                           "that temporarily freeze you!"},
                          52));
  cards.push_back(actCard(64, {2, false, std::nullopt, 0.5, 0.5, 14},
                          {"Act 5:", "The Saga Continues", "The viral forces are gathering. Will Dozuverov survive?",
                           "See how long you can last!"},
                          56));
  return cards;
}

}  // namespace

const CardValues& cardValues(int32_t scene) {
  // Built once, at the first call, and const from then on, so the references handed out stay valid
  // while the program runs.
  static const std::vector<CardValues> cards = makeCards();
  for (const CardValues& card : cards)
    if (card.scene == scene) return card;
  // Reached for a scene without a row, 65 for instance; there is no default card to fall back on.
  throw std::logic_error("no text screen for scene " + std::to_string(scene));
}

}  // namespace scripts::screens
