// The end of a contest for the player: the end of play, the result panel, the game ranking,
// the coins of the first two places, the word list, and the join of the next contest with its
// countdown between cycles.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "game/board/BoardModel.h"
#include "game/board/BoardPlay.h"
#include "game/contest/gameSceneScript2020.h"
#include "game/net/CoinBalance.h"
#include "game/net/REST2020.h"
#include "game/start/AnswerReading.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/state/ServerAnswers.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/dialogController.h"
#include "protocol/FormFields.h"
#include "protocol/GameRankResponse.h"
#include "protocol/JoinResponse.h"
#include "protocol/Paths.h"

namespace game::contest {
namespace {

// Between cycles, a countdown shorter than this is not opened: the join is asked again.
constexpr long long kShortestWaitMs = 3000;
// Delay handed to invoke before joinNext runs again, used when the wait left is under
// kShortestWaitMs or Globals.conquesttime is below 1.
constexpr double kJoinRetry = 2.0;

// An empty string hides the label's object and any other text shows it again, so callers clear a
// line by passing "". An unbound label is skipped.
void setText(const engine::Ref<engine::ui::Text>& label, const std::string& s) {
    if (auto* t = label.get()) {
        t->setText(s);
        t->object().setActive(!s.empty());
    }
}

void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (auto* obj = o.get()) obj->setActive(on);
}

}  // namespace

// Runs once per game: playEnded is set before anything else, so the later call from requestRanking
// returns at once. The unsent words go out before the panel opens, and a post already in flight is
// left alone instead of being doubled.
void gameSceneScript2020::endPlay() {
    if (playEnded) return;
    playEnded = true;
    Globals.gameEnded = true;
    // Play ended before its countdown (every word found): the countdown ends at its next
    // step, and the timer shows the phases from now on.
    if (auto* t = timer.get()) t->updateRemainingTime(0);
    // A post that failed and was not sent since (the server may still be in its play phase).
    if (submitDirty_ && !submitInFlight_) submitWords();
    Globals.logEvent(Globals.levelEnd,
                     {{"mode", std::string("contest")},
                      {"score", localScore()},
                      {"words", static_cast<int>(play() ? play()->foundWords().size() : 0)}});
    showResultPanel();
}

// Puts the panel in its waiting state: local points and words, the loading line, an empty ranking
// and no next button. showResult later overwrites these same labels with the final values.
void gameSceneScript2020::showResultPanel() {
    setActive(playArea, false);
    setActive(resultPanel, true);
    // The ranking's frame waits empty for this cycle's ranking.
    Globals.gamerank.clear();
    // gamerank is cleared before this reload; in the other order the list would be rebuilt while
    // the previous cycle's rows were still there.
    setActive(rankFrame, true);
    if (auto* list = rankList.get()) list->reload();
    setActive(wordListFrame, false);
    setText(resultTitle, Globals.gameEnded && play() && play()->allFound()
                             ? Globals.amazingAllTxt
                             : std::string("Time is up!"));
    setText(resultLoading, Globals.loadingTxt);
    setText(resultPlace, "");
    setText(resultScore, "Points: " + std::to_string(localScore()));
    setText(resultWords, wordsLine());
    setText(resultKeyword, "");
    setText(resultRecord, "");
    setText(resultCoins, "");
    if (auto* b = nextButton.get()) b->object().setActive(false);
    if (auto* b = homeButton.get()) b->object().setActive(true);
    // The board's words, the found ones ticked, while the scores are counted.
    showWordList();
    resultPanelShown_ = true;
    // No real countdown value is negative, so -1 makes the following showPhase write its labels
    // instead of returning early.
    phaseLeft_ = -1;
    showPhase();
}

// Counts down to rankBegin until the ranking is shown, then to cycleEnd. Times are relative to
// startedAt_: started at 100, now 130.4 and rankBegin 45 give 45 - 30.4 = 14.6, shown as 15
// seconds.
void gameSceneScript2020::showPhase() {
    const double now = engine().time() - startedAt_;
    const double until = rankShown ? clock.cycleEnd() : clock.rankBegin();
    // Rounding up keeps 0 off the display until the phase is really over. The 1e-9 absorbs
    // floating-point noise, so 13.0000000001 shows 13 and not 14; a moment already past is held at
    // 0.
    const int left = std::max(0, static_cast<int>(std::ceil(until - now - 1e-9)));
    // The labels are rewritten when the whole second changes or the ranking appears. The second
    // test matters when both countdowns happen to stand at the same number.
    if (left == phaseLeft_ && rankShown == phaseRanked_) return;
    phaseLeft_ = left;
    phaseRanked_ = rankShown;
    const std::string time = TimerController::formatLabel(left, false);
    if (TimerController* t = timer.get())
        if (auto* label = t->timerLabel.get()) label->setText(time);
    // Before the ranking, resultCoins is borrowed for the "Ranking in" line; at 0 the empty string
    // hides it. showResult clears it before using it for the coin text.
    if (!rankShown) {
        // The ranking is asked when the countdown ends; the loading line stays until it comes.
        setText(resultCoins, left > 0 ? kRankingInTxt + time : std::string());
        return;
    }
    if (auto* b = nextButton.get())
        if (auto* caption = b->object().getComponentInChildren<engine::ui::Text>(true))
            caption->setText(left > 0 ? std::string(kNextTxt) + "\n" + kNextInTxt + time
                                      : std::string(kNextTxt));
}

// Words found outside the board's own list are counted apart: 12 found, 10 of them among 40
// listed, gives "Words: 10 / 40  (+2 extra)". Without a board the result is empty, which hides the
// label.
std::string gameSceneScript2020::wordsLine() const {
    const board::BoardPlay* p = play();
    if (!p) return {};
    const auto& model = p->model();
    std::string words = "Words: " + std::to_string(model.shownFound()) + " / " +
                        std::to_string(model.words().size());
    // The difference is unsigned, so this relies on foundWords holding at least as many words as
    // shownFound reports.
    const std::size_t extra = p->foundWords().size() - model.shownFound();
    if (extra > 0) words += "  (+" + std::to_string(extra) + " extra)";
    return words;
}

int gameSceneScript2020::localScore() const {
    return play() ? play()->score() : 0;
}

// Does nothing once a result is shown. The answer, good or bad, ends in showResult, which sets
// rankShown.
void gameSceneScript2020::requestRanking() {
    if (rankShown) return;
    endPlay();  // the rank phase never starts before play has ended
    namespace f = protocol::fields;
    rest()->POST(Globals.server + protocol::paths::kGameRank, {{f::kId, Globals.id}}, {},
                 bind(&gameSceneScript2020::onRankComplete),
                 bind(&gameSceneScript2020::onRankError));
}

// REST2020 delivers every HTTP status here, so the status is checked before the body is read. A
// status other than 200 and an unreadable body both end like a failed connection: showResult with
// no ranking.
void gameSceneScript2020::onRankComplete(engine::net::WebRequest& www) {
    std::optional<protocol::GameRankResponse> answer;
    if (www.status() == 200)
        answer = readAnswer<protocol::GameRankResponse>(www, "game ranking");
    else
        engine::log::error("Game ranking answered " + std::to_string(www.status()));
    if (!answer) {
        showResult({}, false);
        return;
    }
    // gamerank has to be filled before showResult, which reloads the ranking list.
    Globals.gamerank = rankingOf(*answer);
    setText(resultMissed,
            missedWordsText(answer->missedwords.value_or(std::vector<std::string>{})));
    showResult(Globals.gamerank, true);
}

void gameSceneScript2020::onRankError(engine::net::WebRequest&) {
    showResult({}, false);
}

// Turns the waiting panel into the final one, once per game. rankShown is set first, so a second
// answer cannot award the coins again, and the closing showPhase already counts towards cycleEnd.
// With rankingRead false the ranking frame is hidden and the loading line carries the connection
// text.
void gameSceneScript2020::showResult(const std::vector<RankInfo>& ranking, bool rankingRead) {
    if (rankShown) return;
    rankShown = true;
    result = resultOf(ranking, Globals.id, localScore(), Globals.targetPoint, Globals);
    if (!rankingRead) Globals.gamerank.clear();

    const bool first = result.place && *result.place == 1;
    setText(resultTitle, first ? Globals.winner2Txt : std::string("Results"));
    setText(resultLoading, rankingRead ? "" : Globals.couldnotconnectTxt);
    // place is optional: without one the text is empty and the line disappears.
    setText(resultPlace,
            result.place ? Globals.rankTxt + " " + std::to_string(*result.place) : std::string());
    setText(resultScore, "Points: " + std::to_string(result.score));
    setText(resultWords, wordsLine());
    const bool keywordFound = play() && play()->model().isFound(Globals.keyword);
    setText(resultKeyword,
            Globals.congratsKeywordTxt + ": " + Globals.keyword + (keywordFound ? "  \u2713" : ""));
    if (result.boardRecord) {
        Globals.newboardrecord = 1;
        setText(resultRecord, Globals.boardHighScoreTxt + "\n" + Globals.boardOldScoreTxt +
                                  std::to_string(Globals.targetPoint) + Globals.boardNewScoreTxt +
                                  std::to_string(result.score));
    }
    // Removes the "Ranking in" countdown that showPhase left in this label, which would otherwise
    // stay for a player who earned no coins.
    setText(resultCoins, "");
    if (result.coins > 0) {
        setText(resultCoins, first ? Globals.winCoinTxt : Globals.winCoinTxt2);
        awardCoins(result.coins);
    }
    setActive(rankFrame, rankingRead);
    if (auto* list = rankList.get(); list && rankingRead) list->reload();
    showWordList();
    if (auto* b = nextButton.get()) b->object().setActive(true);
    showPhase();
}

// Adds to Globals.coins before keepCoinBalance, because that call saves and sends the balance as
// it stands in Globals.
void gameSceneScript2020::awardCoins(int coins) {
    Globals.coins += coins;
    showCoins();
    SoundManager::playIfPresent(&SoundManager::coin);
    keepCoinBalance(object());
}

void gameSceneScript2020::showWordList() {
    setActive(wordListFrame, true);
    if (auto* list = wordList.get()) list->reload();
}

// ---- The next contest ----

void gameSceneScript2020::onNextClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    joinNext();
}

// Reached from the next button, from the delayed retry and from the end of the countdown dialog.
// The check on countdown_ keeps a further press from opening a second dialog.
void gameSceneScript2020::joinNext() {
    if (countdown_.get()) return;  // already waiting for the next cycle
    requests.join(rest(), bind(&gameSceneScript2020::onJoinComplete),
                  bind(&gameSceneScript2020::onJoinError));
}

// An unreadable answer leaves the result panel as it is, so the button can be pressed again, while
// a refused one goes home. A running cycle reloads the scene; otherwise the player waits for the
// next cycle.
void gameSceneScript2020::onJoinComplete(engine::net::WebRequest& www) {
    engine::log::info("Join Result is " + www.body());
    auto answer = readAnswer<protocol::JoinResponse>(www, "contest join");
    if (!answer) return;
    // Has to come before the branches below: the reloaded scene starts from the joined board and
    // times in Globals.
    if (!applyContestJoin(*answer)) {
        failToHome("the next contest's join answer was refused");
        return;
    }
    if (answer->state == "RUNNING") {
        UIManagerScript::loadScene("Game2020");
        return;
    }
    // Milliseconds until the cycle ends. With timeSum 60000 and elapsedtime 17500, 42500 remain
    // and the dialog counts 42 seconds; 2999 remaining leads to the retry instead. The division
    // drops the fraction, so the new join can be asked up to 999 ms early, and a short remainder
    // is then caught by the retry.
    const long long remaining = static_cast<long long>(Globals.timeSum) - answer->elapsedtime;
    if (Globals.conquesttime < 1 || remaining < kShortestWaitMs)
        invoke("joinNext", kJoinRetry, [this] { joinNext(); });
    else
        waitForNext(static_cast<int>(remaining / 1000));
}

void gameSceneScript2020::onJoinError(engine::net::WebRequest&) {
    // The result stays; the player may try again or go home.
    DialogContent d;
    d.str = Globals.connectionerrTxt;
    d.buttonNames = {Globals.okTxt};
    openDialog(&object(), d);
}

// Opens the countdown dialog and asks the join again when it reaches zero. The template needs a
// TimerController on its root and a dialogController on "DialogWindow"; if either is absent the
// new object is destroyed and no countdown starts.
void gameSceneScript2020::waitForNext(int seconds) {
    Globals.waiting = true;
    engine::log::info("Wait for " + std::to_string(seconds) + " seconds");
    engine::Object* d = instantiateOnTop(CountdownTemplate, &object());
    auto* tc = d ? d->getComponent<TimerController>() : nullptr;
    engine::Object* window = d ? d->findChild("DialogWindow") : nullptr;
    auto* w = window ? window->getComponent<dialogController>() : nullptr;
    if (!tc || !w) {
        engine::log::error("The countdown dialog can't be made");
        if (d) engine::destroy(d);
        return;
    }
    // Stored after the checks, so a dialog that could not be made does not block later calls of
    // joinNext.
    countdown_ = d->ref();
    // The timer callbacks hold handles instead of pointers and test them on each run, since the
    // scene script or the window may be gone by then.
    const auto self = refAs<gameSceneScript2020>();
    const auto win = w->refAs<dialogController>();
    tc->setRawFormat();
    tc->setRemainingTime(
        static_cast<float>(seconds),
        [self] {
            auto* s = self.get();
            if (!s) return;
            // The dialog is destroyed before joinNext is called, because joinNext returns early
            // while countdown_ still resolves.
            if (engine::Object* c = s->countdown_.get()) engine::destroy(c);
            Globals.waiting = false;
            s->joinNext();
        },
        [win](const std::string& t) {
            dialogController::str = Globals.contestStartingTxt;
            dialogController::str2 = t;
            dialogController::str3 = Globals.secondsTxt;
            if (auto* wc = win.get()) {
                wc->setFontSize(56, 300, 56);
                wc->setText(dialogController::str, dialogController::str2, dialogController::str3);
            }
        });
    d->setActive(true);
    w->setFontSize(56, 300, 56);
    w->setButtonNames({kHomeTxt});
    // Closing the dialog removes it with its timer, so the countdown's end never runs.
    w->setDelegate([](std::int32_t) {
        Globals.waiting = false;
        UIManagerScript::loadScene("StartNew");
    });
    window->setActive(true);
}

}  // namespace game::contest
