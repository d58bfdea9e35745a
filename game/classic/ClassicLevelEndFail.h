#pragma once
// The fail screen "ClassicLevelEndFail" after the countdown of a timed level ran out: the
// level's word points and the points the game had, then the game's progress is dropped.
// Continue replays the same game from its first level; restart joins a new game; an
// interstitial advert follows 1 s after the screen opens.
#include "engine/core/Handle.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/classic/ClassicLevelEndScreen.h"

namespace game {

class ClassicLevelEndFail : public ClassicLevelEndScreen {
  public:
    // Scene references besides the three word lines and the total.
    engine::Ref<engine::ui::Text> prevPts;
    engine::Ref<engine::ui::Image> progress;
    engine::Ref<engine::ui::Text> rounds;

    // Globals.initialize(), then the start-up steps: round, progress and points lines, the fail
    // total, the progress cleared, the fail sound and advert, no hints left, the event and the
    // analytics report.
    void start() override;

    // Plays the game again from its first level (a new game when it has no levels).
    void continueClicked();
    // Joins a new game.
    void restartClicked();
    void onHomeClicked();
    // The join answer: a new game from its first level in "ClassicGame".
    void onJoinClassicComplete(engine::net::WebRequest& www);
    void onJoinError(engine::net::WebRequest& www);
    // The game's points are lost: CLcurrentLevel = 0 and CLprevPoints = 0.
    void clearProgress();
};

}  // namespace game
