#pragma once
// The driver of the scene "gameSolo": a practice game on the hexagonal board, solo or
// learner by Globals.gameMode.
//
// Order of play: the opening dialog (the flavour's texts, button soloContinue); then the
// countdown of Globals.soloTime seconds while words are traced, judged and scored by the
// board-play core exactly as in the contest (hints from the practice hint row; in the
// learner game a hinted word also opens the first and last letter of its row); the game
// ends when the time is up or every shown word is found. The result panel then says whether
// the game was won (PracticeRules), Globals.soloSuccess is set, and the results button opens
// the word list with the found words ticked, after a won game only; before that it shows why
// not. "Play again" sends a new join of the same flavour from this scene; "Home" and the
// back key go to "StartNew" (the back key closes an open word list first). Analytics: the flavour's
// start event when the countdown starts, its end event with the score when the game ends. Nothing
// else is sent to the server but the coin changes of hints.
//
// A board in the shared state that cannot be played (not 19 letters, a keyword path off the
// board) writes one error line and sends the player home with connectionerrSoloTxt.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/board/WordRowsArea.h"
#include "game/practice/PracticeRules.h"

namespace game {
class TimerController;
class hintwordcontrollerSolo;
class wordScript;
namespace board {
class BoardPlay;
}
}  // namespace game

namespace game::practice {

class PracticeJoin;
class ScrollArea;

class SoloGameSceneScript : public engine::Component {
  public:
    enum class Stage { Opening, Playing, Over };

    // Scene content, bound by the scene builder.
    engine::Ref<engine::ui::Text> pointsText, coinsText, foundText;
    engine::Ref<TimerController> timer;
    // The countdown's last value, shown in its place once the game is over early.
    engine::Ref<engine::ui::Text> frozenTime;
    engine::Ref<hintwordcontrollerSolo> hintRow;
    // The width the hint row's tiles may take between its paging buttons.
    float hintRowRoom = 640;
    engine::Ref<engine::Object> twistButton;
    // The area whose content holds the word rows.
    engine::Ref<WordRowsArea> wordRows;
    // The result panel (hidden until the end) and its texts.
    engine::Ref<engine::Object> resultPanel;
    engine::Ref<engine::ui::Text> resultTitle, resultScore, resultMessage;
    // The word list overlay (hidden until opened), its scrolling area and its rows.
    engine::Ref<engine::Object> wordList;
    engine::Ref<ScrollArea> wordListArea;
    engine::Template listItemTemplate;
    engine::ui::Sprite foundSprite, notFoundSprite;
    float listRowPitch = 140;

    // Engine-driven: the shared state and the board when the scene starts; per frame the
    // counters, the learner's hinted rows and the back key.
    void awake() override;
    void start() override;
    void update() override;

    // The opening dialog's button: the countdown starts.
    void onContinueClick();
    // The countdown's end.
    void onTimeUp();
    // Result panel buttons.
    void onResultsClick();
    void onPlayAgainClick();
    void onHomeClick();
    void onCloseWordListClick();

    Stage stage() const { return stage_; }
    bool won() const { return won_; }
    const PracticeRules& rules() const { return rules_; }

  private:
    board::BoardPlay* play() const;
    void openingDialog();
    void endGame(bool timeUp);
    void fillWordList();
    void revealHintedRows();
    void fitHintRow();

    PracticeRules rules_ = PracticeRules::fromGlobals();
    Stage stage_ = Stage::Opening;
    bool won_ = false;
    bool listFilled_ = false;
    std::size_t hintsSeen_ = 0;
};

}  // namespace game::practice
