// The two share buttons of the bonus summary: type 250 opens the share page
// and type 248 the status page of the social network, each with a text
// that carries the game attribute "Bonus Score", and each press sends one
// "share score" hit. They work only after the bonus round ("Phase" 5):
// there they shrink to half size and stand side by side at the screen's
// centre; in any other phase they leave the scene as soon as they come.
//
// The addresses are https with every value percent-encoded (the score and
// the texts are the game's, the page, the game's address and the handle
// come from the configuration); the browser is opened without a shell.
//
// Depends on: the script API (web and its share settings, actors,
// listeners, game attributes). Does not: check the reply to the hit.
#pragma once

#include <array>
#include <string>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "scripts/common/ActorEventsFamily.h"

namespace scripts::actors {

enum class ShareNetworkPage { share, status };

struct ShareButtonValues {
  int typeId;
  ShareNetworkPage page;
  const char* hitLabel;
};

inline constexpr std::array<ShareButtonValues, 2> shareButtons{{
    {250, ShareNetworkPage::share, "facebook%20share"},
    {248, ShareNetworkPage::status, "twitter%20share"},
}};

// The address a press opens, for the score's text form.
std::string shareAddress(ShareNetworkPage page, const std::string& score);

class ShareButton : public quorvel::api::GameActorScript {
 public:
  explicit ShareButton(int typeId) : values_(memberRow(shareButtons, typeId)) {}

  std::string _TweetText;
  std::string _URLstring;  // the address of the last press
  runtime::Dynamic _URLList;
  runtime::Dynamic _ButtonActorTypeList;

  template <class Self>
  static void declare(quorvel::behavior::ScriptBuilder<Self>& c) {
    if constexpr (Self::typeId == 250)
      c.attribute("Tweet Text", &Self::_TweetText)
          .attribute("URL string", &Self::_URLstring)
          .attribute("URL List", &Self::_URLList)
          .attribute("Button Actor Type List", &Self::_ButtonActorTypeList);
    else
      c.attribute("URL string", &Self::_URLstring).attribute("Tweet Text", &Self::_TweetText);
  }

  void init() override;

 private:
  void pressed();
  const ShareButtonValues& values_;
};

void registerShareButtons();

}  // namespace scripts::actors
