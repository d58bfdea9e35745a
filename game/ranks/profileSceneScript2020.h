#pragma once
// The profile "Profile2020": the player's nickname, contest place and points, classic total
// and the twelve badges. It shows what the device knows at once, asks "/profile" for the
// current counters, place and points, and refreshes every badge with them.
//
// An answer that cannot be read writes one error line and keeps what is shown; counters
// below 0 count as 0 and a place below 1 is shown as "-".
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/ranks/RankScreen.h"

namespace game {

class profileSceneScript2020 : public ranks::RankScreen {
  public:
    static constexpr const char* kUnreadableTxt = "The profile could not be read.";
    static constexpr const char* kOfflineTxt = "Badges as last seen: no connection.";

    // Font size of the card's values as designed; long numbers are drawn smaller.
    static constexpr int kValueFontSize = 70;

    engine::Ref<engine::ui::Text> playername, rankTxt, pointsTxt, classicTotal;

    // The answer: counters, place and points, then every badge refreshed.
    void onProfileComplete(engine::net::WebRequest& www);
    // No answer: the notice and the connection dialog.
    void onProfileError(engine::net::WebRequest& www);
    // refresh() on every badge of the scene.
    void refreshBadges();

  protected:
    // Nickname, classic total from the stored last game end, place and points unknown.
    void opened() override;
    void send() override;
};

}  // namespace game
