#pragma once
// The driver of the scene "Tutorial2020": a guided first game on the tutorial board.
//
// For each tutorial word in order the message panel asks for it (TutorialSteps) and the
// board shows its path: a halo behind each cell of the path, the cell's place in the word
// on a badge, and a hand that slides from cell to cell along the path again and again. Only
// a trace of that word is taken (the board-play core judges and shows it as in every board
// mode); anything else flashes wrong, the panel flashes and the hand starts the path again.
// After the words the panel asks for a turn of the board with the twist button (inactive
// until then); once the board has turned, the final dialog offers the contest ("Go to
// Competition": the tutorial is marked done, Globals.prevScene becomes "tutorial",
// "tutorialComplete" is sent and "StartNew" loaded, which joins the contest at once) or a
// solo game (marked done the same way, then a solo join from this scene). The back key and
// the back button leave for "StartNew" without marking the tutorial done.
//
// A tutorial in the shared state that cannot be played (not 19 letters, paths off the board
// or not spelling their word) writes one error line and sends the player home with
// connectionerrTutorialTxt.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialSteps.h"

namespace game::board {
class BoardPlay;
}

namespace game::tutorial {

class TutorialSceneScript2020 : public engine::Component {
  public:
    // Seconds the hand takes from one cell of the path to the next, and rests at its ends.
    static constexpr double kHandStep = 0.45, kHandRestStart = 0.5, kHandRestEnd = 0.7;
    // Seconds between the turn of the board and the final dialog (the turn takes 0.5 s).
    static constexpr double kFinalDelay = 0.7;
    // Told to a first-time player whose contest join came between two rounds.
    static constexpr const char* kContestAfterTxt = "First, a short tutorial";
    static constexpr const char* kContestAfterNoteTxt =
        "Learn to trace words here. Your first contest comes right after it.";

    // Scene content, bound by the scene builder.
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Image> messagePanel;
    engine::ui::Color panelColor, wrongColor;
    engine::Ref<engine::Object> twistButton;
    engine::Ref<engine::Object> hand;
    engine::Ref<engine::ui::Text> pointsText;
    // A halo drawn behind a path cell (a child of the board) and the badge with the cell's
    // place in the word (a child of the cell, with a "Text" label).
    engine::Template haloTemplate, badgeTemplate;

    void awake() override;
    void start() override;
    void update() override;

    // The final dialog's buttons.
    void goToCompetition();
    void practiceSolo();
    // The back button and the back key.
    void onBackClick();

    const TutorialSteps& steps() const { return steps_; }
    // The cell ids the path display shows now, in order (empty outside the word steps).
    const std::vector<int>& shownPath() const { return shown_; }

  private:
    board::BoardPlay* play() const;
    void showStep();
    void showPath(const std::vector<int>& path);
    void clearPath();
    void moveHand();
    void onRefused();
    void openFinalDialog();
    void markDone();

    TutorialSteps steps_{{}, {}};
    std::map<int, engine::Ref<engine::Object>> cells_;  // id -> cell object
    std::vector<int> shown_;
    std::vector<engine::Ref<engine::Object>> marks_;
    double handClock_ = 0;
    int twistFrom_ = 0;
    bool leaving_ = false;
};

}  // namespace game::tutorial
