#pragma once
// What the timed and the untimed classic level have in common: setting the level up from
// Globals.classicGames, the rack and the guess row, applying the level's verdicts (sounds,
// the info strip, the score counter, reveals, the letter slider), the per-frame success test,
// the list of found words, the back button, the settings screen and the pause behaviour. The
// rules themselves live in classic::ClassicLevel; this script mirrors its counts into the
// shared state that the end screens read. ClassicGameSceneScript and ClassicGameSceneScriptUntimed
// add the countdown, the hint rules and where the level leads.
//
// A level whose data does not fit the scene (no such level in the game, fewer rack letters
// than keys, a grid shorter than ROWS x COLS, a target cell outside the grid) is not
// played: one error line is written and the scene goes back to "StartNew".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/classic/ClassicLevel.h"

namespace game {

class CLFoundWordsList;
class CLGuessLetterController;
class CLwordListScript;

class ClassicLevelScript : public engine::Component {
  public:
    // Messages of the info strip.
    static constexpr const char* kInvalidWordTxt = "Invalid Word";
    static constexpr const char* kAlreadyFoundTxt = "Already Found";
    static constexpr const char* kTargetWordTxt = "Target Word +";
    static constexpr const char* kRareWordTxt = "Rare Word +";
    static constexpr const char* kBonusWordTxt = "Bonus Word +";
    // The layer of the top bar and its counters, drawn in front of the level's panels.
    static constexpr const char* kTopBarName = "TopBar";
    // Local x of the info strip while it is out of view.
    static constexpr float kInfoHiddenX = -1500.0f;
    // Fill of the letter slider when a level starts.
    static constexpr float kSliderStartFill = 0.05f;

    // Scene references (assigned by the scene builder).
    engine::Ref<engine::Object> nyDialog;
    engine::Template topInfoTemplate;
    engine::Template topInfoImageTemplate;  // not used
    engine::Ref<engine::ui::Image> InfoImage;
    engine::Ref<engine::ui::Button> HintButton;
    engine::Ref<engine::ui::Image> letterslider;
    engine::Ref<engine::ui::Text> remainingHintText;
    engine::Template SettingScreen;
    engine::Ref<engine::Object> settingSc;
    bool soloMsgShown = false;  // not read
    std::string oldkeywordPath;
    engine::Ref<engine::ui::Button> btn;
    std::vector<engine::Ref<engine::Object>> TouchLetters;
    int tweenLetterIdx = 0;  // not used
    int slideIdx = 0;
    bool infoshown = false;
    int dialogTimeCounter = 10;
    int failCount = 0;  // not used
    bool reset = false;
    std::vector<engine::Vec3> keywordPosition;  // not used
    engine::Ref<engine::Object> hand;           // not used
    // The panel that lists this level's found words (assigned by the scene builder).
    engine::Ref<CLFoundWordsList> foundWordsList;

    // The scene start: shared state, score, back button, game counter, the level's data,
    // rack and grid, then (timed) the countdown and round banner, the slider, the level-start
    // event, (timed) the hint allowance and the analytics report.
    void start() override;
    // Every frame: the success test, then the slider drain.
    void update() override;
    // Keeps the game identifier when the app goes to the background.
    void onApplicationPause(bool paused) override;
    // The screen never sleeps while a level is open.
    void onDestroy() override;

    // Controls of the scene.
    void submitClicked();
    void clearClicked();
    void mixClicked();
    virtual void HintClicked() = 0;
    void onSettingClick();
    // Opens the list of the words found in this level (the points pill).
    void showFoundWords();

    virtual void Success() = 0;
    void ResetSlider();
    void Reset();
    void sortTouchLetters();
    // Loads level Globals.CLcurrentLevel into the shared lists. False (with an error line,
    // nothing loaded) when the game has no such level; false when the level's data does not
    // fit the grid.
    bool setGame();
    // The keyword path as "3_5_7_" ("" for an empty path).
    std::string getGameIndentifier() const;

    // Whether the level could not be set up and the scene is on its way back to "StartNew".
    bool levelLeft() const { return left_; }
    // The rules of the level in play.
    const classic::ClassicLevel& rules() const { return rules_; }

  protected:
    // Sets the level up and raises CLcurrentLevel; false when setGame fails.
    bool intializeLevel();
    // Draws the grid and fills the rack; false when the grid does not fit.
    bool drawWordList();
    void setTouchLetters();
    // Applies an accepted word: the found marks of the shared lists, its counter, the score,
    // the target's cells, then the slider.
    void applyAccepted(const classic::Verdict& verdict);
    void handleSlider();
    void RevealOneLetter();
    virtual void changeScene() = 0;
    void prevScene();
    // Slides the info strip in with msg; refusals are written in the danger colour.
    void showInfo(const std::string& msg, bool refusal = false);
    void ClearInfo();
    void complete();
    // A top banner with the message for 2 s. It lets every press through to what lies under
    // it, and slides under the top bar so that rewards fly over it.
    void showMessage(const std::string& message);

    // The differences of the two levels at scene start: before everything else, the
    // countdown and round banner (after the grid is drawn), and the hint allowance (after
    // the level-start event).
    virtual void beforeLevelStart() {}
    virtual void startCountdown() {}
    virtual void applyHintAllowance() {}

    // Uncovers the cell the rules pick for a hint or a full slider; false when none is left.
    bool revealFirstOfUnfoundTarget();
    // Runs changeScene 2 s from now.
    void scheduleChangeScene();
    // The score counter shows Globals.score.
    void showPoints() const;
    CLwordListScript* wordList() const;
    CLGuessLetterController* guessRow() const;
    // Writes `why` as an error line and goes back to "StartNew".
    void leaveLevel(const std::string& why);

  private:
    bool levelFitsGrid() const;
    // Tells the rules about grid cells that were revealed on the grid directly.
    void noteRevealedCells();
    // The rules of the level just loaded into the shared lists.
    static classic::ClassicLevel rulesFromShared();
    bool left_ = false;
    classic::ClassicLevel rules_;
};

}  // namespace game
