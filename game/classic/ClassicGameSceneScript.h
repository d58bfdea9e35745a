#pragma once
// The timed classic level, scene "ClassicGame": the level of ClassicLevelScript against a
// countdown of Globals.CLBoardTime seconds, with a hint allowance carried from level to
// level. Won levels lead to "ClassicLevelEndSuccess" (or "ClassicGameEnd" after the last
// level) 2 s after the win; a countdown that runs out leads to "ClassicLevelEndFail".
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/classic/ClassicLevelScript.h"

namespace game {

class TimerController;

class ClassicGameSceneScript : public ClassicLevelScript {
  public:
    // From this many seconds left the countdown is shown in the danger colour.
    static constexpr float kDangerSeconds = 10.0f;

    // The countdown object, found by the name "timerGame", and its countdown.
    engine::Ref<engine::Object> CLtimer;
    engine::Ref<TimerController> CLtimercontroller;
    // Shows the level number, "-" and the number of levels.
    engine::Ref<engine::ui::Text> RoundTxt;
    // The dialog used by showEndDialog.
    engine::Template VertDialogTemplate;
    // The coin store screen and the open one.
    engine::Template BuyScreen;
    engine::Ref<engine::Object> buySc;
    engine::Ref<TimerController> tc;  // not used

    void HintClicked() override;
    void Success() override;
    void onBuyClick();

    // The countdown's end and tick handlers; a tick colours the countdown for the time left.
    void timerEnd();
    void onTimerTick(const std::string& time);

    // The time-up dialog (no control of the level opens it).
    void showEndDialog();
    void onDialogClick(std::int32_t id);
    void dialogWait();
    void onRewardedVideoClosed();
    void onRewardedVideoComplete() {}

    void changeScene() override;

  protected:
    void startCountdown() override;
    void applyHintAllowance() override;

  private:
    TimerController* findTimer();
    void restartCountdown(int seconds);
};

}  // namespace game
