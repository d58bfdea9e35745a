/*
 * Drives a practice game from its opening dialog to its results. awake() fixes the rules and adds
 * the missing components, and start() checks the board, connects the callbacks and opens the
 * dialog, whose button starts the countdown. Either the time running out or the last word found
 * leads to endGame(), which judges the game and shows the result panel. stage_ moves from Opening
 * to Playing to Over and guards these steps, while Globals.gameEnded tells the rest of the game
 * whether play is on. update() refreshes the labels and the hint row every frame.
 */
#include "game/practice/SoloGameSceneScript.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardModel.h"
#include "game/board/BoardPlay.h"
#include "game/board/ContentFillerWord.h"
#include "game/board/hintwordcontrollerSolo.h"
#include "game/board/wordScript.h"
#include "game/net/CoinBalance.h"
#include "game/practice/BoardCheck.h"
#include "game/practice/PracticeJoin.h"
#include "game/practice/ScrollArea.h"
#include "game/start/LeaveGame.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"

namespace game::practice {

namespace {

void click() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
}

// A label that is not set or no longer exists is skipped, so callers need not test it.
void setText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (auto* t = label.get()) t->setText(text);
}

}  // namespace

board::BoardPlay* SoloGameSceneScript::play() const {
    return getComponent<board::BoardPlay>();
}

void SoloGameSceneScript::awake() {
    // Has to come before the rules are made, because fromGlobals() reads the mode, the minimum
    // scores and the time.
    Globals.initialize();
    rules_ = PracticeRules::fromGlobals();
    Globals.scene = rules_.learner() ? Globals::SCENES::STUDENT : Globals::SCENES::SOLO;
    Globals.soloSuccess = false;
    // start() and endGame() use play() without a null test and depend on this.
    if (!play()) object().addComponent<board::BoardPlay>();
    if (!getComponent<PracticeJoin>()) object().addComponent<PracticeJoin>();
}

void SoloGameSceneScript::start() {
    board::BoardPlay* core = play();
    core->begin(Globals.words, Globals.extrawords);
    // No trace counts before the countdown starts.
    Globals.gameEnded = true;
    if (auto fault = boardStateFault(Globals)) {
        engine::log::error("Practice board can't be played: " + *fault);
        // Over makes onContinueClick() and endGame() do nothing, so an unplayable board can
        // neither start nor be scored. The callbacks below are not connected either.
        stage_ = Stage::Over;
        leaveForHome(&object(), Globals.connectionerrSoloTxt);
        return;
    }
    // The callbacks are stored in other components and may be called after this script is gone, so
    // they hold a reference and test it instead of capturing this.
    const auto self = refAs<SoloGameSceneScript>();
    // The rows of a large board scroll: a word found brings its row into view to open.
    core->onWordAccepted = [self](const board::BoardPlay::Accepted& a) {
        auto* s = self.get();
        if (WordRowsArea* area = s ? s->wordRows.get() : nullptr) area->showWord(a.word);
    };
    core->onAllFound = [self] {
        if (auto* s = self.get()) s->endGame(false);
    };
    // A hint's price is kept (saved and sent) as soon as the row has taken it.
    if (auto* row = hintRow.get())
        row->onCoinsSpent = [self] {
            if (auto* s = self.get()) keepCoinBalance(s->object());
        };
    openingDialog();
}

void SoloGameSceneScript::openingDialog() {
    const OpeningTexts texts = rules_.openingTexts();
    DialogContent d;
    d.str = texts.str;
    d.str2 = texts.str2;
    d.str3 = texts.str3;
    d.fontsize1 = 64;
    d.fontsize2 = 56;
    d.fontsize3 = 56;
    d.buttonNames = {texts.button};
    d.onClick = [self = refAs<SoloGameSceneScript>()](std::int32_t) {
        if (auto* s = self.get()) s->onContinueClick();
    };
    openDialog(&object(), d);
}

void SoloGameSceneScript::onContinueClick() {
    // Lets the game start once: a second click would otherwise restart the countdown and log the
    // start event again.
    if (stage_ != Stage::Opening) return;
    stage_ = Stage::Playing;
    Globals.gameEnded = false;
    Globals.logEvent(rules_.startEvent());
    // Without a timer the game still starts, but then it has no time limit and ends through
    // onAllFound.
    if (auto* t = timer.get()) {
        t->tickSoundOn();
        t->setRemainingTime(static_cast<float>(rules_.seconds()),
                            [self = refAs<SoloGameSceneScript>()] {
                                if (auto* s = self.get()) s->onTimeUp();
                            });
    }
}

void SoloGameSceneScript::onTimeUp() {
    endGame(true);
}

void SoloGameSceneScript::endGame(bool timeUp) {
    // Time up and all words found can both arrive. The first one moves the stage to Over and the
    // second stops here, so the verdict and the end event are written once.
    if (stage_ != Stage::Playing) return;
    stage_ = Stage::Over;
    Globals.gameEnded = true;
    const board::BoardPlay* core = play();
    const int score = core->score();
    // The keyword test is made for both flavours; success() ignores it in a solo game.
    won_ = rules_.success(score, board::contains(core->foundWords(), Globals.keyword));
    Globals.soloSuccess = won_;
    Globals.logEvent(rules_.endEvent(), {{"score", score}, {"success", won_}});

    if (TimerController* t = timer.get(); t && !timeUp) {
        // Over before the time: the countdown stops where it was.
        t->tickSoundOff();
        if (auto* label = t->timerLabel.get()) setText(frozenTime, label->text());
        if (auto* f = frozenTime.get()) f->object().setActive(true);
        t->object().setActive(false);
    }
    // The hints and the turns are over with the game; the panel takes their place.
    if (auto* row = hintRow.get())
        if (engine::Object* root = row->object().parent()) root->setActive(false);
    if (engine::Object* t = twistButton.get()) t->setActive(false);
    setText(resultTitle, PracticeRules::resultText(won_));
    // For example "120 points, 7/12 words", the second number being the size of the model's word
    // list.
    setText(resultScore, std::to_string(score) + " points, " +
                             std::to_string(core->model().shownFound()) + "/" +
                             std::to_string(core->model().words().size()) + " words");
    setText(resultMessage, "");
    if (engine::Object* panel = resultPanel.get()) {
        panel->setActive(true);
        panel->setAsLastSibling();
    }
}

void SoloGameSceneScript::update() {
    // Both branches return, so the frame in which the key goes down refreshes no labels.
    if (engine().input().keyDown(engine::Key::Escape)) {
        // The back key closes the word list first, and leaves the game from anywhere else.
        if (engine::Object* list = wordList.get(); list && list->activeSelf())
            return onCloseWordListClick();
        return onHomeClick();
    }
    // Read from Globals every frame, so a balance changed by a hint or a server answer shows
    // without any notice to this script.
    setText(coinsText, std::to_string(Globals.coins));
    if (const board::BoardPlay* core = play()) {
        setText(pointsText, std::to_string(core->score()));
        setText(foundText, std::to_string(core->model().shownFound()) + "/" +
                               std::to_string(core->model().words().size()) + " words");
    }
    if (rules_.learner()) revealHintedRows();
    fitHintRow();
}

void SoloGameSceneScript::fitHintRow() {
    hintwordcontrollerSolo* row = hintRow.get();
    if (!row) return;
    // A long word would run under the paging buttons: the row shrinks to the room between.
    const float width = engine::ui::rectTransformOf(row->object()).sizeDelta().x;
    // With room for 600, a row 800 wide gets 0.75 and one 400 wide keeps 1; a row is never
    // enlarged. As this is worked out every frame, a shorter word brings the scale back to 1.
    const float scale = width > hintRowRoom ? hintRowRoom / width : 1.0f;
    row->object().setLocalScale({scale, scale, 1});
}

// hintsSeen_ is a position in usedHintWords that survives between frames: with three words bought
// and one seen, entries 1 and 2 are handled now and none on the next frame. This depends on the
// list only growing at its end.
void SoloGameSceneScript::revealHintedRows() {
    const hintwordcontrollerSolo* row = hintRow.get();
    if (!row) return;
    // Each word the learner buys a hint for also opens its first and last letter in its row.
    for (; hintsSeen_ < row->usedHintWords.size(); ++hintsSeen_) {
        const std::string& w = row->usedHintWords[hintsSeen_];
        WordRowsArea* area = wordRows.get();
        if (!area) continue;
        for (const auto& ref : area->rows)
            if (wordScript* r = ref.get(); r && r->isEqual(w) && !r->isRevealed()) {
                // A row already revealed is passed over by the test above, so a hint does not
                // touch a word that is open.
                r->revealHintStudent();
                area->showWord(w);
            }
    }
}

void SoloGameSceneScript::onResultsClick() {
    click();
    // After a lost game the list stays shut and the click writes a message instead, which
    // endGame() had cleared.
    if (!PracticeRules::resultsOpen(won_)) return setText(resultMessage, rules_.notYetText());
    fillWordList();
    if (engine::Object* list = wordList.get()) {
        list->setActive(true);
        list->setAsLastSibling();
    }
}

void SoloGameSceneScript::fillWordList() {
    ScrollArea* area = wordListArea.get();
    // The rows are built once and kept for later openings. The flag is set after the area has been
    // found, so a missing area does not count as filled.
    if (listFilled_ || !area || !area->content()) return;
    listFilled_ = true;
    auto* filler = getComponent<ContentFillerWord>();
    if (!filler) filler = object().addComponent<ContentFillerWord>();
    filler->listItemTemplate = listItemTemplate;
    filler->okSprite = foundSprite;
    filler->nokSprite = notFoundSprite;
    // With no words the filler is not asked for a count and the list stays empty.
    const int count = Globals.words.empty() ? 0 : filler->GetItemCount();
    for (int p = 0; p < count; ++p) {
        engine::Object* item = filler->GetListItem(p, 0, nullptr);
        if (!item) break;
        item->setParent(area->content(), false);
        // Rows are placed by their centres, half a pitch below the top: with a pitch of 100 they
        // sit at -50, -150 and -250, and three rows make a content height of 300.
        item->setLocalPosition({0, -listRowPitch * (static_cast<float>(p) + 0.5f), 0});
    }
    area->setContentHeight(listRowPitch * static_cast<float>(count));
}

void SoloGameSceneScript::onCloseWordListClick() {
    click();
    if (engine::Object* list = wordList.get()) list->setActive(false);
}

void SoloGameSceneScript::onPlayAgainClick() {
    click();
    // Repeated clicks are harmless, because send() ignores them while a join is on its way.
    if (auto* join = getComponent<PracticeJoin>()) join->send();
}

void SoloGameSceneScript::onHomeClick() {
    click();
    // A game in play is only left once the player has said so.
    if (stage_ == Stage::Playing) {
        // The action captures nothing, so it does not depend on this script still being there when
        // the player answers.
        askToLeave(&object(), practiceLeaveQuestion(),
                   [] { UIManagerScript::loadScene("StartNew"); });
        return;
    }
    UIManagerScript::loadScene("StartNew");
}

}  // namespace game::practice
