#pragma once
// The contest leaderboard "Globalrank2020": asks "/globalrank" when it opens and shows the
// top 50 players by contest points in a recycling list (medals for the first three), with the
// player's own place and points pinned below the list.
//
// Bad answers keep the screen readable: an empty or missing row list shows a notice, rows
// past the fiftieth are dropped, names are cleaned and cut to the row, a place below 1 is
// shown as "-", and an answer that cannot be read (a wrong type, a number outside 32 bits)
// writes one error line, leaves the list as it was and shows a notice.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/ranks/RankScreen.h"

namespace game {

class globalrankSceneScript2020 : public ranks::RankScreen {
  public:
    static constexpr const char* kEmptyTxt =
        "No contest results yet. Play a contest to get on the board!";
    static constexpr const char* kUnreadableTxt = "The leaderboard could not be read.";
    static constexpr const char* kOfflineTxt = "The leaderboard could not be loaded.";

    // The object with the list view and its ContentFillerRank.
    engine::Ref<engine::Object> list;
    // The row showing the player's own place (a listitemRankController on it or below).
    engine::Ref<engine::Object> ownRow;

    // The answer: Globals.leaderboard, the player's place and points, the list and the row.
    void onGlobalrankComplete(engine::net::WebRequest& www);
    // No answer: the notice and the connection dialog.
    void onGlobalrankError(engine::net::WebRequest& www);

  protected:
    // The player's row with an unknown place and points until the answer comes.
    void opened() override;
    void send() override;

  private:
    void showOwnRow();
    void refreshList();
};

}  // namespace game
