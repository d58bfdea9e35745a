/*
 * Runs the tutorial as a small state machine: steps_ holds the phase, and showStep() redraws the
 * scene after each change. start() wires the board's callbacks, so an accepted word moves steps_
 * on from inside the board play, while update() notices a turn by comparing Globals.boardPos with
 * twistFrom_. awake() has to run first, because start() uses the BoardPlay it ensures without a
 * null check. Once leaving_ is set, update() no longer drives the steps and no final dialog opens.
 */
#include "game/tutorial/TutorialSceneScript2020.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/board/BoardPlay.h"
#include "game/board/letterControllerScript.h"
#include "game/practice/BoardCheck.h"
#include "game/practice/PracticeJoin.h"
#include "game/start/LeaveGame.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/state/Text.h"
#include "game/state/TutorialHelperCls.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"

namespace game::tutorial {

board::BoardPlay* TutorialSceneScript2020::play() const {
    return getComponent<board::BoardPlay>();
}

void TutorialSceneScript2020::awake() {
    Globals.initialize();
    Globals.scene = Globals::SCENES::TUTORIAL;
    if (!play()) object().addComponent<board::BoardPlay>();
    if (!getComponent<practice::PracticeJoin>()) object().addComponent<practice::PracticeJoin>();
}

void TutorialSceneScript2020::start() {
    // Paths name cells by id, so the cells are indexed by it; with a repeated id the cell found
    // last wins.
    for (engine::Object* o : engine().findAllWithTag("tg_letter"))
        if (auto* c = o->getComponent<letterControllerScript>()) cells_[c->id] = o->ref();
    if (engine::Object* t = twistButton.get()) t->setActive(false);

    std::vector<std::string> words;
    for (const auto& w : Globals.wordsTutorialSelected) words.push_back(text::toUpper(w));
    board::BoardPlay* core = play();
    // The tutorial's words are the only words it takes, one at a time.
    core->begin(words, {});
    if (auto fault = practice::tutorialStateFault(Globals)) {
        engine::log::error("Tutorial can't be played: " + *fault);
        Globals.gameEnded = true;
        // steps_ is still the empty default here and the callbacks are not set, so leaving_ has to
        // keep update() from stepping through it.
        leaving_ = true;
        practice::leaveForHome(&object(), Globals.connectionerrTutorialTxt);
        return;
    }
    // words has one entry per selected word in the same order, so paths still match by index.
    // Upper case matters because allowWord compares the strings exactly.
    steps_ = TutorialSteps(words, Globals.tutorialSelectedPaths);

    // The callbacks hold a handle and check it, so one that fires after this component is gone
    // does nothing.
    const auto self = refAs<TutorialSceneScript2020>();
    core->allowWord = [self](const std::string& word) {
        const auto* s = self.get();
        return s && s->steps_.phase() == Phase::Word && word == s->steps_.expectedWord();
    };
    core->onWordAccepted = [self](const board::BoardPlay::Accepted& a) {
        if (auto* s = self.get(); s && s->steps_.offer(a.word)) s->showStep();
    };
    core->onWordRefused = [self](const std::string&, board::Verdict) {
        if (auto* s = self.get()) s->onRefused();
    };
    // practiceSolo() leaves leaving_ false, so a solo join that gives up can bring the two choices
    // back.
    if (auto* join = getComponent<practice::PracticeJoin>())
        join->onGiveUp = [self] {
            if (auto* s = self.get()) s->openFinalDialog();
        };
    if (!Globals.joinCompetiton) return showStep();
    // The home screen sent a first-time player here instead of waiting for the contest's next
    // round: say why the tutorial comes first; its first step follows.
    Globals.joinCompetiton = false;
    DialogContent d;
    d.str = kContestAfterTxt;
    d.str2 = kContestAfterNoteTxt;
    d.fontsize2 = 48;
    d.buttonNames = {Globals.okTxt};
    d.onClick = [self](std::int32_t) {
        if (auto* s = self.get()) s->showStep();
    };
    openDialog(&object(), d);
}

void TutorialSceneScript2020::showStep() {
    if (auto* m = messageText.get()) m->setText(steps_.message());
    switch (steps_.phase()) {
        case Phase::Word:
            showPath(steps_.expectedPath());
            break;
        case Phase::Twist:
            clearPath();
            // Read before the button is enabled: update() takes any different position as the
            // turn.
            twistFrom_ = Globals.boardPos;
            if (engine::Object* t = twistButton.get()) {
                t->setActive(true);
                if (auto* b = t->getComponent<engine::ui::Button>()) b->setInteractable(true);
            }
            break;
        case Phase::Final:
            clearPath();
            // No more traces: the board is only looked at from now on.
            Globals.gameEnded = true;
            invoke(kFinalDelay, [self = refAs<TutorialSceneScript2020>()] {
                if (auto* s = self.get()) s->openFinalDialog();
            });
            break;
    }
}

// path must not refer to shown_ itself, which shownPath() returns: clearPath() would empty it
// before it is copied.
void TutorialSceneScript2020::showPath(const std::vector<int>& path) {
    clearPath();
    shown_ = path;
    handClock_ = 0;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const auto it = cells_.find(path[k]);
        engine::Object* cell = it == cells_.end() ? nullptr : it->second.get();
        // A missing cell is skipped but keeps its number: path {4, 9, 12} without cell 9 gets
        // badges 1 and 3.
        if (!cell) continue;
        if (engine::Object* halo = haloTemplate.instantiate(cell->parent(), false)) {
            halo->setLocalPosition(cell->localPosition());
            halo->setAsFirstSibling();
            marks_.push_back(halo->ref());
        }
        if (engine::Object* badge = badgeTemplate.instantiate(cell, false)) {
            if (engine::Object* t = badge->findChild("Text"))
                if (auto* label = t->getComponent<engine::ui::Text>())
                    label->setText(std::to_string(k + 1));
            marks_.push_back(badge->ref());
        }
    }
    moveHand();
}

void TutorialSceneScript2020::clearPath() {
    for (auto& m : marks_) engine().destroy(m.get());
    marks_.clear();
    shown_.clear();
    if (engine::Object* h = hand.get()) h->setActive(false);
}

void TutorialSceneScript2020::moveHand() {
    engine::Object* h = hand.get();
    if (!h) return;
    std::vector<engine::Vec3> points;
    for (int id : shown_) {
        const auto it = cells_.find(id);
        if (it == cells_.end()) continue;
        if (engine::Object* c = it->second.get()) points.push_back(c->position());
    }
    // The hand rests while the player traces, and never shows without a path.
    if (points.empty() || !letterControllerScript::guessIdx.empty()) {
        // handClock_ keeps running while the hand is hidden, so it comes back further along the
        // cycle unless a refusal or a new step has reset the clock.
        h->setActive(false);
        return;
    }
    // points is not empty here, so size() - 1 can't wrap. Three cells give 2 segments and a cycle
    // of 0.5 + 0.9 + 0.7 = 2.1 s. At clock 1.175, t is 0.675, along 1.5, i 1 and f 0.5: halfway
    // from the second cell to the third.
    const double segments = static_cast<double>(points.size() - 1);
    const double cycle = kHandRestStart + segments * kHandStep + kHandRestEnd;
    const double t = std::fmod(handClock_, cycle) - kHandRestStart;
    engine::Vec3 at = points.front();
    // During the opening rest t is at or below 0 and the hand stays on the first cell.
    if (t > 0 && points.size() > 1) {
        // In the closing rest along stays at segments. Capping i at segments - 1 keeps points[i +
        // 1] in range, and f becomes 1, which is the last cell.
        const double along = std::min(t / kHandStep, segments);
        const auto i = static_cast<std::size_t>(std::min(std::floor(along), segments - 1));
        const float f = static_cast<float>(along - static_cast<double>(i));
        at = points[i] + (points[i + 1] - points[i]) * f;
    }
    h->setActive(true);
    h->setAsLastSibling();
    h->setPosition(at);
}

void TutorialSceneScript2020::onRefused() {
    // The wrong word flashes on the board; the panel flashes too and the path starts again.
    handClock_ = 0;
    if (auto* m = messageText.get()) m->setText(steps_.message());
    if (auto* p = messagePanel.get()) p->setColor(wrongColor);
    invoke("restorePanel", 0.4, [self = refAs<TutorialSceneScript2020>()] {
        if (auto* s = self.get())
            if (auto* p = s->messagePanel.get()) p->setColor(s->panelColor);
    });
}

void TutorialSceneScript2020::update() {
    if (engine().input().keyDown(engine::Key::Escape)) return onBackClick();
    if (auto* p = pointsText.get()) p->setText(std::to_string(play() ? play()->score() : 0));
    if (leaving_) return;
    handClock_ += engine().deltaTime();
    if (steps_.phase() == Phase::Word) moveHand();
    // turned() ends the Twist phase, so this branch runs once and later turns don't affect the
    // steps.
    if (steps_.phase() == Phase::Twist && Globals.boardPos != twistFrom_) {
        steps_.turned();
        showStep();
    }
}

void TutorialSceneScript2020::openFinalDialog() {
    // The delayed call from the Final step can arrive after the player has left, and must not open
    // a dialog then.
    if (leaving_) return;
    DialogContent d;
    d.str = Globals.msgTutorial4A;
    d.str2 = Globals.msgTutorial4;
    d.fontsize2 = 56;
    d.buttonNames = TutorialSteps::finalButtons();
    d.onClick = [self = refAs<TutorialSceneScript2020>()](std::int32_t id) {
        auto* s = self.get();
        if (!s) return;
        if (id == 0) return s->goToCompetition();
        s->practiceSolo();
    };
    openDialog(&object(), d);
}

void TutorialSceneScript2020::markDone() {
    TutorialHelperCls::SetTutorialOK();
    Globals.logEvent(Globals.tutorialComplete);
}

void TutorialSceneScript2020::goToCompetition() {
    if (leaving_) return;
    leaving_ = true;
    markDone();
    Globals.prevScene = "tutorial";
    UIManagerScript::loadScene("StartNew");
}

void TutorialSceneScript2020::practiceSolo() {
    markDone();
    Globals.gameMode = Globals::GAMEMODES::SOLO;
    if (auto* join = getComponent<practice::PracticeJoin>()) join->send();
}

void TutorialSceneScript2020::onBackClick() {
    if (leaving_) return;
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    // leaving_ is set inside leave, not when the question opens, so the tutorial keeps running for
    // a player who stays.
    auto leave = [self = refAs<TutorialSceneScript2020>()] {
        auto* s = self.get();
        if (!s) return;
        s->leaving_ = true;
        UIManagerScript::loadScene("StartNew");
    };
    // At its final choice the tutorial is done: nothing is lost by leaving.
    if (steps_.phase() == Phase::Final) return leave();
    askToLeave(&object(), tutorialLeaveQuestion(), leave);
}

}  // namespace game::tutorial
