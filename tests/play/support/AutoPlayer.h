// AutoPlayer: plays the game the way a person at the keyboard and mouse
// does, through input alone. On the story, card, dialogue and result
// screens it reads for a moment and presses "Next/Start"; on the
// name-entry screen it clicks the field, types its name and presses Enter.
// In a level it takes hold of the player's actor with the pointer (the
// actor follows a pointer that first came over it) and leads it to the
// genome that came in first, choosing that genome's colour with its number
// key beforehand in the levels that have colours. It steers clear of the
// spacer going round the cell and of the freezing proteins, and when the
// actor stops following all the same it takes hold of it again.
//
// It decides from what the screen shows: the scene, where the actors are,
// their looks, and the game attributes that tell whether the actor follows
// the pointer. It never moves an actor or writes an attribute.
//
// Depends on: SDL key codes, the game's view (GameView.h), the table of
// levels (which actor is the player's, which genomes count, the colours).
// Does not: step the game (its owner does, calling `act` before each
// step), or use a test framework (benchmarks replay its play).
#pragma once

#include <SDL2/SDL_keycode.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "play/support/GameView.h"
#include "play/support/Hands.h"

namespace play {

struct PlayStyle {
  // Asked on arriving in a level: whether to play it (false: the hands stay
  // off the actor and the level is lost). Playing every level by default.
  std::function<bool(int scene)> plays;
  // The endless bonus round ends only when the lives run out: the player
  // plays it this long, then lets it go.
  double bonusSeconds = 20;
  // Typed on the name-entry screen (lower case letters and digits: no Shift).
  std::string name = "helix";
  // How long a screen is looked at before "Next/Start" is pressed.
  int readingSteps = 30;
  // How long a genome is on stage before the player goes for it: a slow
  // player leaves genomes at work for a while. 0: at once.
  int stepsBeforeCatch = 0;
};

class AutoPlayer {
 public:
  explicit AutoPlayer(Hands& hands, PlayStyle style = {});

  // Looks at the game as it is now and gives this step's input.
  void act();

  // Whether it plays the level it is in to win (false once it let go of
  // the bonus round, and in a level it chose to lose).
  bool playing() const;

 private:
  struct Visit {
    int scene = -1;
    int steps = 0;          // since the scene was seen loaded and settled
    int stepsPressed = -1;  // when "Next/Start" was last pressed here
    bool playing = true;
    int typed = 0;  // name entry: the keys given so far
  };

  void arriveIn(int scene);
  void onScreen();
  void onNameEntry();
  void inLevel();
  void letGo();
  // Picks the genome to go for, or null.
  ActorPtr target(const std::vector<ActorPtr>& genomes);
  void tap(SDL_Keycode key);
  void pointAt(double x, double y);
  void lead(double x, double y);

  Hands& hands_;
  PlayStyle style_;
  Visit visit_;
  std::vector<SDL_Keycode> pendingUps_;
  double mouseX_ = 0, mouseY_ = 0;
  int mouseUpIn_ = -1;  // steps until a held button is let go
  int colourWait_ = 0;  // steps until another colour key may be pressed
  int stepsTotal_ = 0;
  // When each genome on stage was first seen (a recycled genome that comes
  // back is new).
  std::map<const void*, int> firstSeen_;
};

}  // namespace play
