#pragma once
// The home screen's scene script ("StartNew"): it prepares the shared state, registers a new
// player or refreshes the profile counters, offers a store review 2 s after the start, opens
// the overlays and scenes of the home screen's controls, and joins every game mode.
//
// The object it sits on also carries the REST2020 runner its requests go through; answers
// that arrive after the scene has gone are dropped with that runner. Every server answer is
// checked and applied through game/state/ServerAnswers.h: an answer that cannot be read ends
// its handler (one error line), an answer that is read but refused opens the connection
// dialog of its join.
//
// Contest join: "RUNNING" loads "Game2020"; between games with less than 3 s to go (or a
// playing phase below 1 ms) the join is asked again 2 s later; otherwise a player who has
// done the tutorial waits in the countdown dialog ("Try Solo Classic" / "Try Solo Zindel"
// leave it for a practice game) and one who has not plays the tutorial first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Button.h"
#include "game/net/Requests.h"

namespace game {

class REST2020;
class TimerController;
class dialogController;

class startSceneScript2020 : public engine::Component {
  public:
    // Templates and controls bound by the scene.
    engine::Template TimerTemplate;   // countdown dialog: TimerController, "DialogWindow"
    engine::Template DialogTemplate;  // error dialog with a "DialogWindow" child
    engine::Ref<engine::Object> timerObj;
    engine::Template BuyScreen;
    engine::Template LeaderBoardScreen;
    engine::Template SettingScreen;
    engine::Template AchievementsScreen;
    engine::Template RateUsScreen;
    engine::Template chooseModePopup;
    engine::Ref<engine::ui::Button> MultiBtn, ClassicBtn, SoloBtn, StudentBtn;
    std::int32_t btnIdx = 0;

    // Set by the script.
    Requests requests;
    engine::Ref<engine::Object> Dialog;     // the open countdown dialog
    engine::Ref<engine::Object> ErrDialog;  // the open error dialog
    engine::Ref<engine::Object> buySc, leadpopup, settingSc, RateUsSc, achievementsSc, modepopup;
    engine::Ref<TimerController> tc;
    bool playerChooseSolo = false;

    // Engine-driven: Globals.scene = START and Globals.initialize() when created; the
    // start-up sequence when the scene starts; the back key quits the app at once.
    void awake() override;
    void start() override;
    void update() override;

    // Overlays (click sound first): a copy of the template under this object, drawn on top.
    void onBuyClick();
    void onProfileClick();
    void onLeaderboardClick();
    void onSettingClick();
    void showModePopup();
    // Scenes (no sound).
    void loadLederBoardScreen();
    void loadBuyScreen();
    void loadProfileScreen();
    void loadStatisticsScreen();
    void loadSettingsScreen();
    // Logs "Open Rate url ", opens the store page and reports rateButtonClick; without a
    // store id (the setting store.android_package) a short note says there is no page.
    void Rate();
    static constexpr const char* kNoStorePageTxt = "No store page is set for this game.";
    // Asks "/active_server" unless Globals.useAWS is already set.
    void getActiveServer();
    void onHelpClick();

    // Joins.
    void join();
    void onPlaySoloBtnClick();
    void onPlayStudentBtnClick();
    void onPlayClassicBtnClick();
    void onPlayClassicBtnClickUntimed();
    void joinSolo();
    void joinLearner();
    void joinClassic();
    void joinClassicUntimed();

    // The countdown before a contest.
    void wait(int time);
    void onTimerTick(const std::string& time);
    void onEnd();
    void onDialogButtonClick(std::int32_t buttonid);
    void onErrorDialogButtonClick(std::int32_t buttonid);
    void onSoloErrorDialogButtonClick(std::int32_t id);

    // Answer and error handlers.
    void onRegisterPlayerComplete(engine::net::WebRequest&) {}
    void onRegisterPlayerError(engine::net::WebRequest&) {}
    void onProfileRequestComplete(engine::net::WebRequest& www);
    void onProfileError(engine::net::WebRequest& www);
    void onActiveServerComplete(engine::net::WebRequest& www);
    void onActiveServerError(engine::net::WebRequest& www);
    void onJoinRequestComplete(engine::net::WebRequest& www);
    void onJoinError(engine::net::WebRequest& www);
    void onJoinSingleComplete(engine::net::WebRequest& www);
    void onJoinSoloError(engine::net::WebRequest& www);
    void onTutorialRequestComplete(engine::net::WebRequest& www);
    void onTutorialRequestError(engine::net::WebRequest& www);
    void onJoinClassicComplete(engine::net::WebRequest& www);
    void onJoinClassicCompleteUntimed(engine::net::WebRequest& www);

    // 2 s after the start: the store review, when the rate checker says so and an object
    // tagged "reviewmanager" carries a CustomReviewMgr.
    void rateCheck();

  private:
    REST2020* rest() const;
    // A handler bound to this script; it does nothing once the script has gone.
    Requests::Callback bind(void (startSceneScript2020::*handler)(engine::net::WebRequest&));
    engine::Object* openOverlay(const engine::Template& t, engine::Ref<engine::Object>& kept);
    void classicJoin(bool timed);
    void classicAnswer(engine::net::WebRequest& www, bool timed);
    void sendTutorialRequest();
    // The error dialog: the open one (its callback replaced) or, when `reuse` is false or
    // none is open, a new one with the first shared text `text` and the buttons `buttons`.
    dialogController* errorDialog(bool reuse, const std::string& text,
                                  std::vector<std::string> buttons);
    void showJoinError();
    void showSoloError();
    void showTutorialError();
};

}  // namespace game
