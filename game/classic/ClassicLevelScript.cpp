/*
 * Runs one classic level from scene start to the verdict on the last word. start() copies the
 * level into the lists in Globals, builds rules_ from them and draws the grid and rack, so loading
 * has to come before any guess or reveal. A submitted guess goes to rules_, and an accepted
 * verdict flows back into Globals, the grid, the score and the slider. Cells opened on the grid by
 * other code travel the other way: noteRevealedCells() reports them to rules_ before the success
 * test and before a reveal is picked. Delayed calls chain the slider reveal and the info strip.
 */
#include "game/classic/ClassicLevelScript.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/classic/CLFoundWordsList.h"
#include "game/classic/CLGuessLetterController.h"
#include "game/classic/CLTouchLetterScript.h"
#include "game/classic/CLwordListScript.h"
#include "game/classic/CLwordlistLetterScript.h"
#include "game/classic/ClassicLevelAnalytics.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/topinfoController.h"

namespace game {
namespace {

using engine::Object;

// Marks the entry in place in the shared list. An empty index means the word is not in that list,
// and an index past the end is ignored, so callers can pass verdict fields without testing them.
void markFound(std::vector<Globals::CLWORD>& words, const std::optional<std::size_t>& index) {
    if (index && *index < words.size()) words[*index].found = true;
}

}  // namespace

// ---------------------------------------------------------------- scene start

void ClassicLevelScript::start() {
    beforeLevelStart();
    soloMsgShown = false;
    Globals.initialize();
    // The score so far in this game.
    Globals.score = Globals.CLprevPoints;
    showPoints();
    // The back button leads home.
    if (Object* back = engine().find("backButton")) {
        if (auto* b = back->getComponent<engine::ui::Button>()) {
            btn = b->refAs<engine::ui::Button>();
            // The listener holds a handle instead of `this`, so a click that comes after the
            // script has gone still plays the sound but does not touch the dead script.
            auto self = refAs<ClassicLevelScript>();
            b->onClick().addListener([self] {
                SoundManager::playIfPresent(&SoundManager::buttonClick);
                if (auto* s = self.get()) s->prevScene();
            });
        }
    }
    slideIdx = 0;
    Globals.updateGameCount();
    engine::Screen::setNeverSleep(true);
    // The level's data into the shared lists; a level that does not fit is left.
    if (!intializeLevel())
        return leaveLevel("Classic level " + std::to_string(Globals.CLcurrentLevel) +
                          " can't be played");
    // The rack keys in id order, the grid and the rack.
    TouchLetters.clear();
    for (Object* key : engine().findAllWithTag("tg_cltouchletter"))
        TouchLetters.push_back(key->ref());
    // The keys were collected by tag, in whatever order the search gave. Rack letters are handed
    // out by position, so the keys must be in id order before drawWordList() fills them.
    sortTouchLetters();
    // Spare letters are accepted and stay unshown; a key without a letter is not. With 6 keys, 7
    // letters pass and 5 letters end the level.
    if (TouchLetters.size() > Globals.classic_letters.size())
        return leaveLevel("Classic level has " + std::to_string(Globals.classic_letters.size()) +
                          " rack letters for " + std::to_string(TouchLetters.size()) + " keys");
    if (!drawWordList()) return leaveLevel("Classic level grid does not fit the scene");
    startCountdown();
    // This sets the picture alone. The count in rules_ is untouched, and the first accepted word
    // replaces this fill with rules_.sliderFill().
    if (auto* slider = letterslider.get()) slider->setFillAmount(kSliderStartFill);
    Globals.logEvent(Globals.classicLevelStart);
    applyHintAllowance();
    classic::reportLevelStart(Globals.levelCount);
}

// CLcurrentLevel is used here as a zero-based index, and the sign is tested before the cast
// because a negative value would turn into a huge unsigned one. A failure after the index test
// returns false with the shared lists already overwritten, so the caller must give up the level.
bool ClassicLevelScript::setGame() {
    const auto& games = Globals.classicGames;
    const int level = Globals.CLcurrentLevel;
    if (!games || level < 0 || static_cast<std::size_t>(level) >= games->size()) {
        engine::log::error("Classic game has no level " + std::to_string(level) + " (it has " +
                           std::to_string(games ? games->size() : 0) + ")");
        return false;
    }
    const protocol::JoinClassicGame& g = (*games)[static_cast<std::size_t>(level)];
    Globals.setClassicBoard(g.classic_boardletters);
    Globals.setClassicKeys(g.classic_keyword);
    Globals.setClassicWords(g.classic_words);
    Globals.setClassicRareWords(g.classic_rarewords);
    if (!Globals.setClassicTargetWords(g.classic_targetwords)) return false;
    return levelFitsGrid();
}

bool ClassicLevelScript::levelFitsGrid() const {
    // The product is taken in long long so that large dimensions cannot overflow int. A grid with
    // more than ROWS x COLS cells passes, but target cells are still held to the range 0 to cells
    // - 1.
    const long long cells = static_cast<long long>(Globals.ROWS) * Globals.COLS;
    const auto& grid = Globals.CLBoardletters;
    if (static_cast<long long>(grid.size()) < cells) {
        engine::log::error("Classic level grid has " + std::to_string(grid.size()) + " of " +
                           std::to_string(cells) + " cells");
        return false;
    }
    for (const auto& w : Globals.classic_targetwords)
        for (const auto& entry : w.indexes)
            if (entry.idx < 0 || entry.idx >= cells) {
                engine::log::error("Target word " + w.word + " has cell " +
                                   std::to_string(entry.idx) + " outside the grid");
                return false;
            }
    return true;
}

// The order matters: setGame() reads CLcurrentLevel as the index of this level, and the raise
// comes afterwards. For the first level, index 0 is loaded and the value becomes 1, which is then
// both the number of the level in play and the index of the next one. A failed setGame() leaves
// the index and the counters as they were.
bool ClassicLevelScript::intializeLevel() {
    if (!setGame()) return false;
    Globals.ClLevelSuccess = false;
    Globals.CLbonusCnt = 0;
    Globals.CLrareCnt = 0;
    Globals.CLtargetCnt = 0;
    Globals.CLcurrentLevel += 1;
    Globals.ClClearProgress();
    rules_ = rulesFromShared();
    return true;
}

// Copies the shared lists into plain data in the same order, so the indexes in a verdict can be
// used directly on the lists in Globals. Reordering one of those lists during play would mark the
// wrong word as found.
classic::ClassicLevel ClassicLevelScript::rulesFromShared() {
    classic::ClassicLevelData data;
    data.words.reserve(Globals.classic_words.size());
    for (const auto& w : Globals.classic_words) data.words.push_back(w.word);
    for (const auto& w : Globals.classic_rarewords) data.rareWords.push_back(w.word);
    for (const auto& w : Globals.classic_targetwords) {
        classic::ClassicLevelData::Target t{w.word, {}};
        for (const auto& entry : w.indexes) t.cells.push_back(entry.idx);
        data.targets.push_back(std::move(t));
    }
    // One flag per grid cell in grid order, so a flag's position equals the cell index used by the
    // targets. Cells that start out revealed are passed as not covered.
    for (const auto& cell : Globals.CLBoardletters)
        data.coveredCells.push_back(cell.status == Globals::CL_LETTER_STATUS::UNREVEALED);
    data.points = {Globals.CLTARGETPTS, Globals.CLRAREPTS, Globals.CLBONUSPTS};
    return classic::ClassicLevel(std::move(data));
}

// Sets left_ first, so that update() and submitClicked() do nothing if they still run before the
// start scene takes over. It does not stop start() itself, which is why callers return straight
// after it.
void ClassicLevelScript::leaveLevel(const std::string& why) {
    left_ = true;
    engine::log::error(why + "; back to the start");
    UIManagerScript::loadScene("StartNew");
}

// Puts the key with id i into slot i and keeps the list's length. Ids 2, 0, 1 become 0, 1, 2. With
// ids 1, 2, 3 slot 0 stays empty and key 3 is dropped, since its id lies outside the three slots;
// of two keys with the same id the later one wins. Users of the list must therefore expect empty
// handles.
void ClassicLevelScript::sortTouchLetters() {
    const std::size_t n = TouchLetters.size();
    std::vector<engine::Ref<Object>> sorted(n);
    for (std::size_t i = 0; i < n; ++i)
        for (const auto& key : TouchLetters)
            if (Object* o = key.get())
                if (auto* s = o->getComponent<CLTouchLetterScript>();
                    s && s->id >= 0 && static_cast<std::size_t>(s->id) == i)
                    sorted[i] = key;
    TouchLetters = std::move(sorted);
}

// A scene without a grid object is not a failure: the rack is filled and true is returned. If the
// grid refuses to draw, the rack is left unfilled.
bool ClassicLevelScript::drawWordList() {
    if (auto* grid = wordList())
        if (!grid->draw()) return false;
    setTouchLetters();
    return true;
}

// Writes the letters by position up to the shorter of the two lists, skipping empty slots. It also
// switches the keys back on, which lets Reset() use it to restore a rack whose keys were switched
// off.
void ClassicLevelScript::setTouchLetters() {
    const auto& rack = Globals.classic_letters;
    for (std::size_t i = 0; i < TouchLetters.size() && i < rack.size(); ++i) {
        Object* key = TouchLetters[i].get();
        if (!key) continue;
        // A key script that has its label sets the text itself; otherwise the text component is
        // looked up among the key's children.
        if (auto* k = key->getComponent<CLTouchLetterScript>(); k && k->t)
            k->setText(rack[i]);
        else if (auto* label = key->getComponentInChildren<engine::ui::Text>(true))
            label->setText(rack[i]);
        key->setActive(true);
    }
}

// ---------------------------------------------------------------- every frame

void ClassicLevelScript::update() {
    if (left_) return;
    // Must come before the success test, or cells opened directly on the grid would not count
    // towards the win in this frame.
    noteRevealedCells();
    // This repeats on each frame for as long as the rules report no covered cell, and Success() is
    // also called from submitClicked() and RevealOneLetter(). An override has to cope with more
    // than one call.
    if (rules_.allUncovered()) Success();
    if (!reset) return;
    auto* slider = letterslider.get();
    if (!slider) {
        reset = false;
        return;
    }
    // Drains 0.02 a frame, so a full slider takes about 50 frames, and stops once the whole
    // percent is below 2. From 0.05 it goes to 0.03, then 0.01, and rests there. The finite test
    // comes first because casting NaN or infinity to an integer is undefined.
    const float percent = slider->fillAmount() * 100.0f;
    if (std::isfinite(percent) && static_cast<long long>(percent) >= 2)
        slider->setFillAmount(slider->fillAmount() - 0.02f);
    else
        reset = false;
}

void ClassicLevelScript::onDestroy() {
    // The screen may sleep again once the level is closed.
    engine::Screen::setNeverSleep(false);
}

void ClassicLevelScript::onApplicationPause(bool paused) {
    if (paused) oldkeywordPath = getGameIndentifier();
}

// The separator after each cell keeps different paths apart: cells 1, 12 give "1_12_" while 11, 2
// give "11_2_".
std::string ClassicLevelScript::getGameIndentifier() const {
    std::string id;
    for (int cell : Globals.keywordpath) id += std::to_string(cell) + "_";
    return id;
}

// ---------------------------------------------------------------- guesses

void ClassicLevelScript::Reset() {
    // The guess is emptied and the rack rewritten from Globals.classic_letters, so both go back to
    // a fresh start in the current letter order.
    if (auto* row = guessRow()) row->clear();
    setTouchLetters();
}

void ClassicLevelScript::clearClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    Reset();
}

// The guess is dropped first, then the mixed order is stored in Globals, not just shown. Later
// resets therefore keep it instead of bringing back the old order.
void ClassicLevelScript::mixClicked() {
    SoundManager::playIfPresent(&SoundManager::rotate);
    Reset();
    std::vector<std::string> mixed = Globals.CLMix(Globals.classic_letters);
    Globals.classic_letters = std::move(mixed);
    setTouchLetters();
}

// Refused guesses return from the switch after their message, so neither the score nor the slider
// changes. Accepted kinds leave the switch and share the steps below it. A missing guess row
// submits an empty word.
void ClassicLevelScript::submitClicked() {
    if (left_) return;
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    auto* row = guessRow();
    const classic::Verdict v = rules_.submit(row ? row->GetWord() : std::string());
    using Kind = classic::Verdict::Kind;
    switch (v.kind) {
        case Kind::Invalid:
            SoundManager::playIfPresent(&SoundManager::wrong);
            showInfo(kInvalidWordTxt, true);
            return Reset();
        case Kind::AlreadyFound:
            SoundManager::playIfPresent(&SoundManager::alreadyFound);
            showInfo(kAlreadyFoundTxt, true);
            return Reset();
        case Kind::Target:
            SoundManager::playIfPresent(&SoundManager::keyowrd);
            showInfo(kTargetWordTxt + std::to_string(v.points));
            break;
        case Kind::Rare:
            SoundManager::playIfPresent(&SoundManager::rareWord);
            showInfo(kRareWordTxt + std::to_string(v.points));
            break;
        case Kind::Bonus:
            SoundManager::playIfPresent(&SoundManager::correct);
            showInfo(kBonusWordTxt + std::to_string(v.points));
            break;
    }
    // Applied before Success(), so that the end of the level sees this word's points and counts in
    // Globals.
    applyAccepted(v);
    if (v.wins) Success();
    handleSlider();
    Reset();
}

// The three indexes are independent, so a word found in more than one list is marked in each of
// them. The counters are copied from rules_ instead of being raised here, which keeps the two in
// step, while the score is added to because it carries over from earlier levels.
void ClassicLevelScript::applyAccepted(const classic::Verdict& v) {
    if (v.target) {
        if (auto* grid = wordList())
            grid->reveal(Globals.classic_targetwords, static_cast<int>(*v.target));
        markFound(Globals.classic_targetwords, v.target);
    }
    markFound(Globals.classic_rarewords, v.rare);
    markFound(Globals.classic_words, v.word);
    Globals.CLtargetCnt = rules_.count(classic::WordKind::Target);
    Globals.CLrareCnt = rules_.count(classic::WordKind::Rare);
    Globals.CLbonusCnt = rules_.count(classic::WordKind::Bonus);
    Globals.score += v.points;
    showPoints();
}

// ---------------------------------------------------------------- slider and reveals

void ClassicLevelScript::handleSlider() {
    // Stops a drain still in progress, which would otherwise eat into the fill set below.
    reset = false;
    slideIdx = rules_.sliderCount();
    if (auto* slider = letterslider.get()) slider->setFillAmount(rules_.sliderFill());
    if (slideIdx < classic::ClassicLevel::kSliderSteps) return;
    // The full slider stays visible while the letter is revealed at 0.7 s, and emptying begins at
    // 1.0 s.
    invoke(&ClassicLevelScript::RevealOneLetter, 0.7);
    invoke(&ClassicLevelScript::ResetSlider, 1.0);
}

// The count in rules_ drops to empty at once, while the picture follows frame by frame: setting
// `reset` makes update() drain it.
void ClassicLevelScript::ResetSlider() {
    rules_.emptySlider();
    slideIdx = 0;
    reset = true;
}

// Reports revealed cells that rules_ does not know yet and passes over the known ones, so it can
// run on each frame without reporting a cell twice.
void ClassicLevelScript::noteRevealedCells() {
    const auto& grid = Globals.CLBoardletters;
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (grid[i].status == Globals::CL_LETTER_STATUS::REVEALED &&
            !rules_.isUncovered(static_cast<int>(i)))
            rules_.noteUncovered(static_cast<int>(i));
}

// Syncs first, so that the rules do not spend the reveal on a cell already open on the grid.
// uncoverNext() settles the cell in the rules before it is shown, so the result is true even if
// the grid or the cell object is missing.
bool ClassicLevelScript::revealFirstOfUnfoundTarget() {
    noteRevealedCells();
    const std::optional<int> cell = rules_.uncoverNext();
    if (!cell) return false;
    if (auto* grid = wordList())
        if (auto* c = grid->cell(*cell)) c->reveal();
    return true;
}

// With no cell left to uncover there is no sound and no success call. After a reveal the win is
// tested here at once instead of waiting for the next update().
void ClassicLevelScript::RevealOneLetter() {
    if (!revealFirstOfUnfoundTarget()) return;
    SoundManager::playIfPresent(&SoundManager::hintWin);
    if (rules_.allUncovered()) Success();
}

// ---------------------------------------------------------------- level end and navigation

void ClassicLevelScript::scheduleChangeScene() {
    invoke(&ClassicLevelScript::changeScene, 2.0);
}

void ClassicLevelScript::prevScene() {
    UIManagerScript::loadScene("StartNew");
}

void ClassicLevelScript::showFoundWords() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (auto* list = foundWordsList.get()) list->show(rules_.found());
}

void ClassicLevelScript::onSettingClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (Object* screen = SettingScreen.instantiate(&object(), false)) {
        settingSc = screen->ref();
        // As the last sibling the settings screen is drawn over the rest of the level.
        screen->setAsLastSibling();
    }
}

// ---------------------------------------------------------------- info strip and banner

void ClassicLevelScript::showInfo(const std::string& msg, bool refusal) {
    // Starts a chain of timed steps: 0.3 s sliding in, 1.0 s at rest through ClearInfo(), then 0.5
    // s sliding out in complete(), about 1.8 s in all. Without a strip the message is dropped.
    auto* strip = InfoImage.get();
    if (!strip) return;
    Object& o = strip->object();
    o.setActive(true);
    auto self = refAs<ClassicLevelScript>();
    // The tween's callback holds a handle, so a level closed during the slide does not lead to a
    // call on a destroyed script.
    engine::tween::localMoveXTo(&o, 0.0f, 0.3).onComplete([self] {
        if (auto* s = self.get()) s->ClearInfo();
    });
    if (auto* label = o.getComponentInChildren<engine::ui::Text>(true)) {
        label->setText(msg);
        label->setColor(refusal ? game::palette::danger : game::palette::letterPurple);
    }
}

void ClassicLevelScript::ClearInfo() {
    invoke(&ClassicLevelScript::complete, 1.0);
}

// The strip is moved out of view but stays active; `infoshown` is cleared as the slide out begins,
// not when it ends.
void ClassicLevelScript::complete() {
    if (auto* strip = InfoImage.get())
        engine::tween::localMoveXTo(&strip->object(), kInfoHiddenX, 0.5);
    infoshown = false;
}

void ClassicLevelScript::showMessage(const std::string& message) {
    Object* banner = topInfoTemplate.instantiate(&object(), false);
    if (!banner) return;
    // The banner only informs: it never takes a press, also not while it slides away.
    auto* group = banner->getComponent<engine::ui::CanvasGroup>();
    // The template may come without a canvas group, and one is needed to switch off raycast
    // blocking for the whole banner.
    if (!group) group = banner->addComponent<engine::ui::CanvasGroup>();
    group->setBlocksRaycasts(false);
    // Sibling indexes compare only under one parent, hence the parent test. Taking the bar's index
    // places the banner just before it: with the bar at 3, the banner gets 3 and the bar moves to
    // 4, in front.
    if (Object* bar = engine().find(kTopBarName); bar && bar->parent() == banner->parent())
        banner->setSiblingIndex(bar->siblingIndex());
    if (auto* info = banner->getComponent<topinfoController>()) {
        info->setMessage(message, 86);
        info->show(2);
    }
}

// ---------------------------------------------------------------- lookups

void ClassicLevelScript::showPoints() const {
    // A scene without the counter or its label is accepted; the score in Globals stays correct and
    // is just not displayed.
    if (Object* counter = engine().findWithTag("tg_points"))
        if (auto* label = counter->getComponent<engine::ui::Text>())
            label->setText(std::to_string(Globals.score));
}

// Looked up by object name on each call and not cached, so it gives null when the object or its
// script is absent. Callers have to test the result, as they do for guessRow().
CLwordListScript* ClassicLevelScript::wordList() const {
    Object* o = engine().find("wordlist_bg");
    return o ? o->getComponent<CLwordListScript>() : nullptr;
}

CLGuessLetterController* ClassicLevelScript::guessRow() const {
    Object* o = engine().find("GuessLetters");
    return o ? o->getComponent<CLGuessLetterController>() : nullptr;
}

}  // namespace game
