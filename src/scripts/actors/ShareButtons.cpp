/*
 * Shows the share buttons in the bonus phase and builds the web address when one is pressed. init
 * decides between placing the button and recycling it; a press goes through pressed(), which has
 * shareAddress compose the address from the current score, opens it and then sends the hit.
 */
#include "scripts/actors/ShareButtons.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/net/UrlOpener.h"
#include "kit/tween/Easing.h"
#include "scripts/common/MouseStates.h"

namespace scripts::actors {

namespace {

constexpr double BONUS_PHASE = 5;
constexpr double BUTTON_SCALE = 0.5;
// The share page's button stands this far right of the centre; the status
// page's ends at it.
constexpr double GAP = 2;

std::string playInvitation(const std::string& score) {
  return "My score: " + score + "! Play Helix Sentinel, a #CRISPR game from " +
         quorvel::api::ScriptWeb::shareSettings().makerHandle + ".";
}

}  // namespace

// The encoding is needed for more than spaces: the invitation holds a "#", which would otherwise
// start the URL's fragment and cut the text short. The share page takes the game's address and the
// text as separate parameters, the status page as one text.
std::string shareAddress(ShareNetworkPage page, const std::string& score) {
  using kit::net::percentEncode;
  const auto settings = quorvel::api::ScriptWeb::shareSettings();
  const std::string game = quorvel::api::ScriptWeb::gameURL();
  if (page == ShareNetworkPage::share)
    return settings.sharePage + "/sharer/sharer.php?u=" + percentEncode(game) +
           "&quote=" + percentEncode(playInvitation(score));
  return settings.statusPage + "/home?status=" + percentEncode(playInvitation(score) + " " + game);
}

void ShareButton::init() {
  const runtime::Dynamic phase = getGameAttribute("Phase");
  // A "Phase" that is not a number counts as another phase, so the button is recycled.
  if (phase.isNumber() && phase.toFloat() == BONUS_PHASE) {
    actor->growTo(BUTTON_SCALE, BUTTON_SCALE, 0, runtime::Dynamic(kit::Linear::easeNone()));
    const double centre = getScreenWidth() * 0.5;
    // The width is read after the shrink. With the centre at 320, the share button starts at 322,
    // and a status button of width 100 starts at 220.
    actor->setX(values_.page == ShareNetworkPage::share ? centre + GAP : centre - actor->getWidth());
  } else {
    recycleActor(actor);
  }
  addMouseOverActorListener(actor, bound(*this, [](ShareButton& self, runtime::Args args) {
                              if (mouseStateOf(args) == MOUSE_PRESSED) self.pressed();
                            }));
}

void ShareButton::pressed() {
  // Built at each press, so the address carries the score of that moment.
  _URLstring = shareAddress(values_.page, getGameAttribute("Bonus Score").toString());
  openURLInBrowser(_URLstring);
  // Both labels are written already percent-encoded.
  sendAnalyticsHit("share%20score", values_.hitLabel);
}

void registerShareButtons() { registerFamily<ShareButton, shareButtons>(); }

}  // namespace scripts::actors
