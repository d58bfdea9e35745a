/*
 * Runs the timed classic level around a countdown object looked up by name. startCountdown finds
 * the timer and hands it two callbacks: one recolours the label on ticks, the other ends the
 * level. A win and a timeout both end in changeScene, which picks the next scene from
 * Globals.ClLevelSuccess alone, so that flag must be set before it runs. The hint count and the
 * remaining time also live in Globals, where later levels and the end screens read them.
 */
#include "game/classic/ClassicGameSceneScript.h"

#include "game/widgets/zeminbarscaler.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/Palette.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/dialogController.h"

namespace game {

// Both references are reassigned on every call, and become empty when the object or its component
// is missing, so no stale timer survives a failed lookup. The returned pointer is for immediate
// use; callbacks go through CLtimercontroller.
TimerController* ClassicGameSceneScript::findTimer() {
    engine::Object* timer = engine().find("timerGame");
    CLtimer = timer ? timer->ref() : engine::Ref<engine::Object>();
    auto* controller = timer ? timer->getComponent<TimerController>() : nullptr;
    CLtimercontroller =
        controller ? controller->refAs<TimerController>() : engine::Ref<TimerController>();
    return controller;
}

// Works on the controller already held in CLtimercontroller, so a caller must fill that reference
// first, as startCountdown and onRewardedVideoClosed do. The callbacks check their reference
// because the timer may call them after this script is gone.
void ClassicGameSceneScript::restartCountdown(int seconds) {
    auto* timer = CLtimercontroller.get();
    if (!timer) {
        engine::log::error("Classic level has no countdown \"timerGame\"");
        return;
    }
    auto self = refAs<ClassicGameSceneScript>();
    timer->setRemainingTime(
        static_cast<float>(seconds),
        [self] {
            if (auto* s = self.get()) s->timerEnd();
        },
        [self](const std::string& t) {
            if (auto* s = self.get()) s->onTimerTick(t);
        });
}

void ClassicGameSceneScript::startCountdown() {
    // The countdown.
    findTimer();
    restartCountdown(Globals.CLBoardTime);
    if (auto* timer = CLtimercontroller.get()) timer->tickSoundOn();
    // The round: its label and banner.
    const std::string level = std::to_string(Globals.CLcurrentLevel);
    if (auto* round = RoundTxt.get())
        round->setText(level + "-" + std::to_string(Globals.CLMaxLevels));
    showMessage("Round " + level);
}

void ClassicGameSceneScript::applyHintAllowance() {
    // A reference, not a copy: the new allowance is written back to Globals and so carries over to
    // the next level.
    int& hints = Globals.CLremainingHintCount;
    hints = classic::hintsAtLevelStart(Globals.CLcurrentLevel, hints);
    if (auto* b = HintButton.get()) b->setInteractable(hints > 0);
    if (auto* t = remainingHintText.get()) t->setText(std::to_string(hints));
}

void ClassicGameSceneScript::HintClicked() {
    int& hints = Globals.CLremainingHintCount;
    // The button is disabled at 0; a call from elsewhere must not drive the count negative.
    if (hints <= 0 || levelLeft()) return;
    SoundManager::playIfPresent(&SoundManager::hint);
    const int before = hints;
    hints -= 1;
    // Tests the count from before the click: going from 1 to 0 spends the last hint and locks the
    // button.
    if (before == 1)
        if (auto* b = HintButton.get()) b->setInteractable(false);
    if (auto* t = remainingHintText.get()) t->setText(std::to_string(hints));
    revealFirstOfUnfoundTarget();
}

void ClassicGameSceneScript::Success() {
    Globals.ClLevelSuccess = true;
    // The cast drops the fraction, so 12.9 seconds left count as 12 when levelTimePoints
    // multiplies them on the end screen.
    if (auto* timer = findTimer()) Globals.CLremTime = static_cast<int>(timer->GetRemainingTime());
    scheduleChangeScene();
}

void ClassicGameSceneScript::changeScene() {
    // Because only the flag decides, a countdown that ends between the win and the scheduled
    // change still leads to a success scene. Level 3 of 10 goes to "ClassicLevelEndSuccess", level
    // 10 of 10 to "ClassicGameEnd".
    if (Globals.ClLevelSuccess)
        UIManagerScript::loadScene(Globals.CLcurrentLevel < Globals.CLMaxLevels
                                       ? "ClassicLevelEndSuccess"
                                       : "ClassicGameEnd");
    else
        UIManagerScript::loadScene("ClassicLevelEndFail");
}

void ClassicGameSceneScript::timerEnd() {
    Globals.logEvent(Globals.classicTimeUp);
    changeScene();
}

void ClassicGameSceneScript::onTimerTick(const std::string& /*time*/) {
    // The last seconds, when the tick sounds, are shown in the danger colour.
    auto* timer = CLtimercontroller.get();
    auto* label = timer ? timer->timerLabel.get() : nullptr;
    if (!label) return;
    // The limit is inclusive: 10.0 seconds left is already in the danger colour, 10.4 is not. Both
    // the colour and the pulse are set on each tick, so they go back to normal if the countdown is
    // extended.
    const bool runningOut = timer->GetRemainingTime() <= kDangerSeconds;
    label->setColor(runningOut ? game::palette::danger : game::palette::white);
    // The top bar pulses while time runs short.
    zeminbarscaler::colorTween = runningOut;
}

void ClassicGameSceneScript::onBuyClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (engine::Object* screen = BuyScreen.instantiate(&object(), false)) {
        // Each click creates another screen under this object; buySc refers to the newest one.
        buySc = screen->ref();
        screen->setAsLastSibling();
    }
}

// ---------------------------------------------------------------- the time-up dialog

void ClassicGameSceneScript::showEndDialog() {
    dialogTimeCounter = 10;
    engine::Object* dialog = VertDialogTemplate.instantiate();
    if (dialog) {
        nyDialog = dialog->ref();
        // Every line the dialog shows is set, so no text of an earlier dialog survives its
        // first frame (which shows the shared texts).
        dialogController::str = Globals.msgClPlayMore;
        dialogController::str2 = std::to_string(dialogTimeCounter);
        dialogController::str3 = "";
        if (engine::Object* window = dialog->findInChildren("DialogWindow")) {
            if (auto* dc = window->getComponent<dialogController>()) {
                dc->fontsize1 = 70;
                dc->fontsize2 = 250;
                dc->fontsize3 = 70;
                dc->setText(Globals.msgClPlayMore, "10", "");
                auto self = refAs<ClassicGameSceneScript>();
                // The delegate is kept by the dialog, so it holds a reference to this script and
                // checks it before use.
                dc->setDelegate([self](std::int32_t id) {
                    if (auto* s = self.get()) s->onDialogClick(id);
                });
            }
        }
        dialog->setParent(&object(), false);
        dialog->setAsLastSibling();
        dialog->setActive(true);
    }
    changeScene();
}

// Both the log line and the event are written whichever button id arrives.
void ClassicGameSceneScript::onDialogClick(std::int32_t /*id*/) {
    engine::log::info("View Rewarded Ad clicked");
    Globals.logEvent(Globals.classicViewAd);
}

// Reschedules itself once a second for as long as the dialog exists. Starting from 10, the first
// call shows 9, the ninth shows 1, and the tenth reaches 0 and changes the scene. A closed dialog
// ends the chain without a scene change.
void ClassicGameSceneScript::dialogWait() {
    dialogTimeCounter -= 1;
    engine::Object* dialog = nyDialog.get();
    if (!dialog) return;
    if (dialogTimeCounter <= 0) {
        changeScene();
        return;
    }
    if (engine::Object* window = dialog->findInChildren("DialogWindow"))
        if (auto* dc = window->getComponent<dialogController>())
            dc->setText(Globals.msgClPlayMore, std::to_string(dialogTimeCounter), "");
    invoke(&ClassicGameSceneScript::dialogWait, 1.0);
}

void ClassicGameSceneScript::onRewardedVideoClosed() {
    engine::log::info("Rewarded Video Closed");
    engine::Object* timer = CLtimer.get();
    auto* controller = timer ? timer->getComponent<TimerController>() : nullptr;
    // Taken again from the kept CLtimer object; if that is gone the reference becomes empty and
    // restartCountdown logs an error and returns.
    CLtimercontroller =
        controller ? controller->refAs<TimerController>() : engine::Ref<TimerController>();
    restartCountdown(Globals.CLEXTENDSECONDS);
}

}  // namespace game
