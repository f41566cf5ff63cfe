// Where the screen's centre is for the actors that drift into the cell, the
// eighth turn they take on arrival by the quarter of the screen they come
// from, and the set-back of an actor pushed out through the cell's wall.
//
// Depends on: the script API (screen size), the actor.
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

// The actors kept inside the cell are nudged back a pixel for each corner of
// their box that is out. One shoved or pulled so far that all four corners
// are on or past the circle gets nudges that cancel out and would stay
// outside for good: it is set back along the line from the centre until the
// box's middle is half the box's larger side inside the circle, with its
// glide and its motion stopped. The box is `width` by `height` from the
// rounded top-left corner. Returns whether it had to be set back.
bool setBackInsideCircle(quorvel::models::Actor& actor, double width, double height, double radius);

}  // namespace scripts
