#pragma once
// A practice join sent from a game scene: "play again" after a practice game and the solo
// game offered at the end of the tutorial. It posts "/solo" or "/learner" by Globals.gameMode
// through the REST2020 runner of its own object (added when missing).
//
// A playable answer is stored (ServerAnswers) and "gameSolo" loaded. An answer that cannot
// be read or is refused writes one error line and tells the player in a dialog with
// connectionerrSoloTxt whose "OK" goes back to the home screen. A connection failure opens
// the practice join's dialog: "OK" (then onGiveUp) and "Retry" (the join again). An answer
// after the scene has gone is dropped with the runner.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/WebRequests.h"
#include "game/net/Requests.h"

namespace engine {
class Object;
}

namespace game::practice {

class PracticeJoin : public engine::Component {
  public:
    // Runs when the player closes the connection-failure dialog with "OK".
    std::function<void()> onGiveUp;

    // Sends the join of the current practice flavour; ignored while one is on its way.
    void send();
    bool pending() const { return pending_; }

    void onJoinComplete(engine::net::WebRequest& www);
    void onJoinError(engine::net::WebRequest& www);

  private:
    Requests requests_;
    bool pending_ = false;
};

// A dialog under `parent` with `text` and "OK"; the "OK" loads the home screen "StartNew".
// For a board that cannot be played: the player goes home with the join's connection text.
void leaveForHome(engine::Object* parent, const std::string& text);

}  // namespace game::practice
