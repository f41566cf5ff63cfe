// Where the screen's centre is for the actors that drift into the cell, and
// the eighth turn they take on arrival by the quarter of the screen they
// come from.
//
// Depends on: the script API (screen size), the actor. Does not: move the
// actor.
#pragma once

namespace quorvel::models {
class Actor;
}

namespace scripts {

// A hair below pi/4, as the game has always turned what comes in from a
// corner.
inline constexpr double EIGHTH_TURN = 0.7853981633974251;

// Half the screen's whole-pixel width and height.
double screenCentreX();
double screenCentreY();

// The squared distance of (x, y) from the screen's centre.
double squaredFromCentre(double x, double y);

// Turns the actor an eighth towards the centre by the quarter its centre is
// in: clockwise from the upper left and the lower right. Each quarter reads
// the centre afresh, so a turn never counts twice; a centre on either
// middle line keeps its angle.
void turnByQuarter(quorvel::models::Actor& actor);

}  // namespace scripts
