// The play phase of the contest scene: set-up, traces through the board-play core, banners,
// score posts and the leave dialog. The result, the ranking and the next contest are in
// gameSceneScript2020Results.cpp.
#include "game/contest/gameSceneScript2020.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/BoardPlay.h"
#include "game/board/WordRowsArea.h"
#include "game/board/hintwordcontroller.h"
#include "game/net/CoinBalance.h"
#include "game/net/REST2020.h"
#include "game/start/AnswerReading.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/topinfoController.h"
#include "protocol/FormFields.h"
#include "protocol/Paths.h"
#include "protocol/ScoreSubmitResponse.h"

namespace game::contest {
namespace {

// A banner rests for this many seconds; the next one waits until it has gone (1 s down,
// the rest, 1 s up).
constexpr int kBannerRest = 2;
constexpr double kBannerSlot = 1.0 + kBannerRest + 1.0;
// How long before the end of play a post that failed is tried the last time.
constexpr double kLastSubmitLead = 1.0;
// How long leaving waits for a last post of the found words before going home anyway.
constexpr double kLeaveWait = 2.0;

}  // namespace

REST2020* gameSceneScript2020::rest() {
    auto* r = getComponent<REST2020>();
    return r ? r : object().addComponent<REST2020>();
}

Requests::Callback gameSceneScript2020::bind(
    void (gameSceneScript2020::*handler)(engine::net::WebRequest&)) {
    return [self = refAs<gameSceneScript2020>(), handler](engine::net::WebRequest& www) {
        if (auto* s = self.get()) (s->*handler)(www);
    };
}

void gameSceneScript2020::awake() {
    Globals.scene = Globals::SCENES::GAME;
    Globals.initialize();
    // Made now, so the rows that show found words find it when they start.
    if (!getComponent<board::BoardPlay>()) object().addComponent<board::BoardPlay>();
}

bool gameSceneScript2020::stateIsPlayable() const {
    if (Globals.boardletters.size() != 19) return false;
    for (const auto& l : Globals.boardletters)
        if (l.empty()) return false;
    if (Globals.words.empty()) return false;
    for (const auto& w : Globals.words)
        if (w.empty()) return false;
    return Globals.conquesttime >= 0 && Globals.scoretime >= 0 && Globals.ranktime >= 0 &&
           Globals.elapsedtime >= 0;
}

void gameSceneScript2020::failToHome(const std::string& why) {
    engine::log::error("The contest can't be played: " + why);
    Globals.gameEnded = true;
    playEnded = true;
    DialogContent d;
    d.str = Globals.connectionerrTxt;
    d.buttonNames = {Globals.okTxt};
    d.onClick = [](std::int32_t) { UIManagerScript::loadScene("StartNew"); };
    openDialog(&object(), d);
}

void gameSceneScript2020::start() {
    if (!stateIsPlayable()) {
        failToHome("the board is not 19 letters, has no words or has negative times");
        return;
    }
    auto* play = getComponent<board::BoardPlay>();
    if (!play) play = object().addComponent<board::BoardPlay>();
    play_ = play->refAs<board::BoardPlay>();
    const auto self = refAs<gameSceneScript2020>();
    play->onWordAccepted = [self](const board::BoardPlay::Accepted& a) {
        if (auto* s = self.get()) s->onWordAccepted(a.word, a.keyword);
    };
    play->onAllFound = [self] {
        if (auto* s = self.get()) {
            s->banner(Globals.amazingAllTxt);
            s->endPlay();
        }
    };
    play->begin(Globals.words, Globals.extrawords);
    Globals.hintRevealTotal = 0;
    Globals.newboardrecord = 0;
    Globals.boardPos = 0;

    clock = ContestClock(Globals.conquesttime, Globals.scoretime, Globals.ranktime,
                         Globals.elapsedtime);
    startedAt_ = engine().time();
    if (auto* t = timer.get())
        t->setRemainingTime(static_cast<float>(clock.playSeconds()), [self] {
            if (auto* s = self.get()) s->endPlay();
        });
    invoke("requestRanking", clock.rankBegin(), [this] { requestRanking(); });
    // The last try for a post that failed goes a little before play ends, while the server,
    // whose phase may end a moment after ours, still takes words.
    invoke("lastSubmit", std::max(0.0, clock.playEnd() - kLastSubmitLead), [this] {
        if (submitDirty_ && !submitInFlight_) submitWords();
    });

    // A hint's price is kept (saved and sent) as soon as the row has taken it.
    if (auto* row = engine().findComponent<hintwordcontroller>())
        row->onCoinsSpent = [self] {
            if (auto* s = self.get()) keepCoinBalance(s->object());
        };
    if (engine::Object* h = hintButton.get())
        if (auto* b = h->getComponent<engine::ui::Button>())
            b->onClick().addListener([self] {
                // The hint row's own handler ran first and counted the hint if it gave one.
                auto* s = self.get();
                if (!s || Globals.hintRevealTotal <= s->hintsSeen_) return;
                s->hintsSeen_ = Globals.hintRevealTotal;
                Globals.logEvent(Globals.hintUsed, {{"mode", std::string("contest")}});
                s->showCoins();
            });
    if (engine::Object* t = twistButton.get())
        if (auto* b = t->getComponent<engine::ui::Button>())
            b->onClick().addListener([] {
                Globals.logEvent(Globals.twist, {{"mode", std::string("contest")}});
            });

    showPoints(0);
    showCoins();
    refreshCounts();
    Globals.logEvent(Globals.levelStart, {{"mode", std::string("contest")},
                                          {"words", static_cast<int>(Globals.words.size())}});
    // Joined in the last second of play: nothing is left to play.
    if (clock.playSeconds() == 0) endPlay();
}

void gameSceneScript2020::update() {
    if (engine().input().keyDown(engine::Key::Escape)) onBackClick();
    if (resultPanelShown_) showPhase();
}

// ---- Words ----

void gameSceneScript2020::onWordAccepted(const std::string& word, bool keyword) {
    const int score = play() ? play()->score() : 0;
    showPoints(score);
    refreshCounts();
    if (auto* area = wordArea.get()) area->showWord(word);
    if (keyword) banner(Globals.congratsKeywordTxt);
    if (!boardRecordShown_ && beatsBoardRecord(score, Globals.targetPoint)) {
        boardRecordShown_ = true;
        Globals.newboardrecord = 1;
        banner(Globals.congratsBoardRecordTxt);
    }
    submitWords();
}

void gameSceneScript2020::banner(const std::string& message) {
    const double now = engine().time();
    const double at = std::max(now, bannerFreeAt_);
    bannerFreeAt_ = at + kBannerSlot;
    ++bannersShown;
    auto show = [this, message] {
        if (auto* b = createBanner(&object(), false)) {
            b->setMessage(message, 64);
            b->show(kBannerRest);
        }
    };
    if (at <= now)
        show();
    else
        invoke(at - now, show);
}

void gameSceneScript2020::showPoints(int points) {
    if (auto* t = pointsTxt.get()) t->setText(std::to_string(points));
}

void gameSceneScript2020::showCoins() {
    if (auto* t = coinsTxt.get()) t->setText(std::to_string(Globals.coins));
}

void gameSceneScript2020::refreshCounts() {
    const board::BoardPlay* p = play();
    if (!p) return;
    const auto& model = p->model();
    const std::size_t total = model.words().size();
    const std::size_t found = total - model.remainingWords().size();
    if (auto* t = wordsFoundTxt.get())
        t->setText(std::to_string(found) + "/" + std::to_string(total) + " words");
    if (auto* t = wordsLeftTxt.get()) {
        std::map<std::size_t, int> left;
        for (const auto& w : model.remainingWords()) ++left[text::letters(w).size()];
        std::string s = left.empty() ? "Every word found" : "Left by length:";
        for (const auto& [length, count] : left)
            s += "  " + std::to_string(length) + "\u00d7" + std::to_string(count);
        t->setText(s);
    }
}

std::string gameSceneScript2020::joinedWords() const {
    std::string s;
    if (!play()) return s;
    for (const auto& w : play()->foundWords()) {
        if (!s.empty()) s += protocol::fields::kWordsSeparator;
        s += w;
    }
    return s;
}

// ---- Score posts ----

void gameSceneScript2020::submitWords() {
    if (!play() || play()->foundWords().empty()) return;
    submitDirty_ = true;
    if (submitInFlight_) return;  // sent again with every word when this one is answered
    submitDirty_ = false;
    submitInFlight_ = true;
    namespace f = protocol::fields;
    const FormFields form = {
        {f::kId, Globals.id}, {f::kPlayername, Globals.playername}, {f::kWords, joinedWords()}};
    rest()->POST(Globals.server + protocol::paths::kScoreSubmit, form, {},
                 bind(&gameSceneScript2020::onSubmitComplete),
                 bind(&gameSceneScript2020::onSubmitError));
}

void gameSceneScript2020::onSubmitComplete(engine::net::WebRequest& www) {
    submitInFlight_ = false;
    const long status = www.status();
    if (status == 409) {
        // The server's play phase is over: what it took is final; nothing more to send.
        engine::log::info("Score submit after the play phase: " + www.body());
        submitDirty_ = false;
    } else if (status != 200) {
        engine::log::error("Score submit answered " + std::to_string(status) +
                           ", kept to send again");
        submitDirty_ = true;
    } else if (auto answer = readAnswer<protocol::ScoreSubmitResponse>(www, "score submit")) {
        // A score that lags behind words posted since is not shown.
        board::BoardPlay* p = play();
        if (p && !submitDirty_ && answer->score && *answer->score != p->score()) {
            engine::log::info("The server's score " + std::to_string(*answer->score) +
                              " replaces the local " + std::to_string(p->score()));
            p->adoptScore(*answer->score);
            showPoints(p->score());
        }
    }
    if (leaving_) {
        UIManagerScript::loadScene("StartNew");
        return;
    }
    // Words found while this post was on its way go now.
    if (submitDirty_ && status == 200) submitWords();
}

void gameSceneScript2020::onSubmitError(engine::net::WebRequest&) {
    submitInFlight_ = false;
    submitDirty_ = true;
    if (leaving_) UIManagerScript::loadScene("StartNew");
}

// ---- Leaving ----

void gameSceneScript2020::onBackClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (playEnded) {
        UIManagerScript::loadScene("StartNew");
        return;
    }
    if (leaveDialog_.get()) return;
    DialogContent d;
    d.str = kLeaveQuestion;
    d.str2 = kLeaveNote;
    d.fontsize2 = 48;
    d.buttonNames = {kStayTxt, kLeaveTxt};
    const auto self = refAs<gameSceneScript2020>();
    d.onClick = [self](std::int32_t id) {
        auto* s = self.get();
        if (!s || id != 1) return;
        s->leaving_ = true;
        Globals.logEvent(
            Globals.levelEnd,
            {{"mode", std::string("contest")}, {"score", s->localScore()}, {"left", true}});
        if (s->submitDirty_ && !s->submitInFlight_) s->submitWords();
        if (!s->submitInFlight_) {
            UIManagerScript::loadScene("StartNew");
            return;
        }
        // A last post is on its way: home when it is answered, or soon in any case.
        s->invoke("leave", kLeaveWait, [] { UIManagerScript::loadScene("StartNew"); });
    };
    if (dialogController* w = openDialog(&object(), d)) leaveDialog_ = w->object().ref();
}

void gameSceneScript2020::onHomeClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    UIManagerScript::loadScene("StartNew");
}

}  // namespace game::contest
