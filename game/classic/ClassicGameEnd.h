#pragma once
// The game end "ClassicGameEnd" after the last level of a timed classic game is won: the
// game's total is shown and submitted to the server, whose answer gives the player's rank
// and points and the classic leaderboard (sorted, numbered, shown in a recycling list); a
// store review may be asked for 3 s after the screen opens. Restart joins a new game; home
// goes to the start scene.
//
// A score answer that cannot be read writes one error line and changes nothing: the texts
// keep what they show, the leaderboard stays, "clprevtotal" is not touched.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/classic/ClassicLevelEndScreen.h"
#include "protocol/CLGlobalrankResponse.h"

namespace game {

class ClassicGameEnd : public ClassicLevelEndScreen {
  public:
    // Stored key of the player's points as the server last reported them at a game end.
    static constexpr const char* kPrevTotalKey = "clprevtotal";
    static constexpr const char* kUnknownRankTxt = "?";

    // Scene references and state (totalPts is the base's).
    engine::Template RateUsScreen;  // not used
    engine::Ref<engine::ui::Image> progress;
    engine::Ref<engine::ui::Text> rounds;
    engine::Ref<engine::Object> list;  // holds the leaderboard's list view
    engine::Ref<engine::ui::Text> playername, playerrank, playerpoints, prevTotalTxt, newTotal;
    engine::Template topInfoTemplate;
    engine::Ref<engine::Object> progresszemin;
    engine::Ref<engine::ui::Button> btnRestart;
    engine::Template BuyScreen;         // not used
    engine::Ref<engine::Object> buySc;  // not used
    int cnt = 0;                        // not used
    std::int64_t prevTotal = 0;
    int totalPoints = 0;
    int coingift = 0;                      // not used
    engine::Ref<engine::Object> RateUsSc;  // not used
    bool collected = false;                // not used

    // Globals.initialize(), then the start-up steps: the total, the game's points and hints
    // cleared, the finished-game counter, the score submission, the player's name and previous
    // total, the sound, the event, the review check 3 s later, the analytics report and the level
    // counter.
    void start() override;

    void restartClicked();
    // Loads "StartNew" (no sound).
    void onHomeClicked();
    // The score answer: rank, points, stored total and the sorted leaderboard.
    void onScoreComplete(engine::net::WebRequest& www);
    // Nothing: the texts keep their defaults and the list stays as it is.
    void onScoreError(engine::net::WebRequest& www);
    // The join answer: a new game from its first level in "ClassicGame".
    void onJoinClassicComplete(engine::net::WebRequest& www);
    void onJoinError(engine::net::WebRequest& www);
    // Asks the review manager for a store review when the classic rule says so.
    void rateCheck();
    // Globals.cl_leaderboard = the answer's rows in its order, then sorted by score (highest
    // first) and numbered from 1.
    void setLeaderBoard(const protocol::CLGlobalrankResponse& response);
    // CLcurrentLevel = 0 and CLprevPoints = 0.
    void clearProgress();
    // Hides the progress bar and its frame.
    void showGiftIcon();
    // A top banner showing `message` (not the header) at font size 72 for 2 s.
    void showMessageWithHeader(const std::string& header, const std::string& message);
    void clearAnimation() {}

  private:
    // Asks the leaderboard's list view to fill its rows again.
    void refreshList();
};

}  // namespace game
