#include "scripts/common/ScreenCentre.h"

#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/models/actor/Actor.h"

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

}  // namespace scripts
