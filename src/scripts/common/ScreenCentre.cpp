/*
 * Works in screen coordinates around a centre that is read again from the current screen size at
 * each call, so nothing is stored between calls. The distance, the turn and the set-back share
 * that one centre. The turn and the set-back change the actor they are given, and the set-back
 * leaves it alone unless its whole box is out.
 */
#include "scripts/common/ScreenCentre.h"

#include <algorithm>
#include <cmath>

#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"
#include "runtime/Dynamic.h"

namespace scripts {

double screenCentreX() { return quorvel::api::ScriptScreen::getScreenWidth() * 0.5; }
double screenCentreY() { return quorvel::api::ScriptScreen::getScreenHeight() * 0.5; }

double squaredFromCentre(double x, double y) {
  const double dx = screenCentreX() - x, dy = screenCentreY() - y;
  return dx * dx + dy * dy;
}

void turnByQuarter(quorvel::models::Actor& a) {
  const double cx = screenCentreX(), cy = screenCentreY();
  if (a.getXCenter() < cx && a.getYCenter() < cy) a.rotate(EIGHTH_TURN);
  if (a.getXCenter() > cx && a.getYCenter() < cy) a.rotate(-EIGHTH_TURN);
  if (a.getXCenter() > cx && a.getYCenter() > cy) a.rotate(EIGHTH_TURN);
  if (a.getXCenter() < cx && a.getYCenter() > cy) a.rotate(-EIGHTH_TURN);
}

bool setBackInsideCircle(quorvel::models::Actor& a, double width, double height, double radius) {
  const double cx = screenCentreX(), cy = screenCentreY();
  const double left = a.getX(), top = a.getY();
  // A corner exactly on the circle counts as out.
  const auto out = [&](double x, double y) { return std::hypot(x - cx, y - cy) >= radius; };
  if (!out(left, top) || !out(left, top + height) || !out(left + width, top) || !out(left + width, top + height))
    return false;
  const double middleX = left + width * 0.5, middleY = top + height * 0.5;
  const double dx = middleX - cx, dy = middleY - cy;
  // At least 1, so a middle on the centre divides by 1, not by 0.
  const double away = std::max(std::hypot(dx, dy), 1.0);
  // With radius 200, a 40 by 20 box and its middle 300 away, this is (200 - 20) / 300 = 0.6: the
  // middle lands 180 from the centre.
  const double scale = (radius - std::max(width, height) * 0.5) / away;
  const double x = left + (cx + dx * scale - middleX);
  const double y = top + (cy + dy * scale - middleY);
  // A new move replaces a glide still running: the pull ends here.
  a.moveTo(x, y, 0, runtime::Dynamic(kit::Linear::easeNone()));
  a.setX(x);
  a.setY(y);
  a.setXVelocity(0);
  a.setYVelocity(0);
  return true;
}

}  // namespace scripts
