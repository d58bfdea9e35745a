// The joins of the home screen: contest with its countdown, solo and learner practice, the
// tutorial, and timed and untimed classic with the saved-game resume; their error dialogs.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/start/AnswerReading.h"
#include "game/start/UIManagerScript.h"
#include "game/start/startSceneScript2020.h"
#include "game/state/Globals.h"
#include "game/state/ServerAnswers.h"
#include "game/state/TutorialHelperCls.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/dialogController.h"
#include "protocol/JoinClassicRequest.h"
#include "protocol/JoinResponse.h"
#include "protocol/tutorialResponse.h"

namespace game {
namespace {

// Between games, a countdown shorter than this is not worth opening: the join is asked again.
constexpr int kShortestWaitMs = 3000;
constexpr double kRetryDelay = 2.0;
constexpr std::int32_t kCountdownFontSizes[] = {56, 300, 56};

// Returns null when the dialog, its "DialogWindow" child or the component is absent, so callers
// need one check only.
dialogController* windowOf(engine::Object* dialog) {
    engine::Object* w = dialog ? dialog->findChild("DialogWindow") : nullptr;
    return w ? w->getComponent<dialogController>() : nullptr;
}

void playClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
}

}  // namespace

// ---- Contest ----

void startSceneScript2020::join() {
    // Set before the request goes out, because the practice handlers decide by this mode what to
    // load or retry.
    Globals.gameMode = Globals::GAMEMODES::MULTI;
    requests.join(rest(), bind(&startSceneScript2020::onJoinRequestComplete),
                  bind(&startSceneScript2020::onJoinError));
}

void startSceneScript2020::onJoinRequestComplete(engine::net::WebRequest& www) {
    // Set again because a practice button may have changed the mode while the request was under
    // way.
    Globals.gameMode = Globals::GAMEMODES::MULTI;
    engine::log::info("Join Result is " + www.body());
    auto answer = readAnswer<protocol::JoinResponse>(www, "contest join");
    if (!answer) return;
    if (!applyContestJoin(*answer)) return showJoinError();
    if (answer->state == "RUNNING") {
        UIManagerScript::loadScene("Game2020");
        return;
    }
    // Until the next cycle begins; both values were checked, the difference fits an int.
    const long long remaining = static_cast<long long>(Globals.timeSum) - answer->elapsedtime;
    // With timeSum 120000 and elapsedtime 117500, 2500 ms remain, so join() is asked again after
    // kRetryDelay. With elapsedtime 95000, 25000 ms remain and the countdown opens. A negative
    // remainder also takes the retry branch, while exactly 3000 does not.
    if (Globals.conquesttime < 1 || remaining < kShortestWaitMs) {
        invoke("join", kRetryDelay, [this] { join(); });
    } else if (TutorialHelperCls::IstutorialOK()) {
        // The division drops the fraction: 25900 ms gives 25 seconds, so the countdown can end
        // just under a second early. The join() that follows then finds a short remainder and
        // takes the retry branch above.
        wait(static_cast<int>(remaining / 1000));
    } else {
        // A player who has not done the tutorial plays it instead of waiting; the tutorial
        // says so.
        Globals.joinCompetiton = true;
        sendTutorialRequest();
    }
}

// Opens the countdown dialog for `time` whole seconds. Three callbacks lead back here: each tick
// goes to onTimerTick, the end to onEnd, and a button to onDialogButtonClick.
void startSceneScript2020::wait(int time) {
    Globals.waiting = true;
    engine::log::info("Wait for " + std::to_string(time) + " seconds");
    engine::Object* d = TimerTemplate.instantiate(&object(), false);
    if (!d) {
        engine::log::error("The countdown dialog can't be made");
        return;
    }
    // Kept as a reference, because onTimerTick and onEnd look the dialog up again later and must
    // cope with its being gone.
    Dialog = d->ref();
    auto* timer = d->getComponent<TimerController>();
    if (!timer) {
        engine::log::error("The countdown dialog has no timer");
        return;
    }
    tc = timer->refAs<TimerController>();
    // The callbacks hold this reference instead of `this` and check it at each call, so one that
    // fires after the script is gone does nothing.
    const auto self = refAs<startSceneScript2020>();
    timer->setRawFormat();
    timer->setRemainingTime(
        static_cast<float>(time),
        [self] {
            if (auto* s = self.get()) s->onEnd();
        },
        [self](const std::string& t) {
            if (auto* s = self.get()) s->onTimerTick(t);
        });
    // Activated only now, when the timer already has its format, time and callbacks.
    d->setActive(true);
    d->setAsLastSibling();
    if (dialogController* w = windowOf(d)) {
        w->setFontSize(kCountdownFontSizes[0], kCountdownFontSizes[1], kCountdownFontSizes[2]);
        w->setDelegate([self](std::int32_t id) {
            if (auto* s = self.get()) s->onDialogButtonClick(id);
        });
        // The order matters: onDialogButtonClick takes id 0 as the classic game and any other id
        // as solo practice.
        w->setButtonNames({"Try Solo Classic", "Try Solo Zindel"});
        w->object().setActive(true);
    }
}

// Puts the remaining time between two fixed texts. The three strings are statics of
// dialogController, and errorDialog writes the first one too, so each tick fills them all before
// using them.
void startSceneScript2020::onTimerTick(const std::string& time) {
    dialogController::str = Globals.contestStartingTxt;
    dialogController::str2 = time;
    dialogController::str3 = Globals.secondsTxt;
    if (dialogController* w = windowOf(Dialog.get())) {
        w->setFontSize(kCountdownFontSizes[0], kCountdownFontSizes[1], kCountdownFontSizes[2]);
        w->setText(dialogController::str, dialogController::str2, dialogController::str3);
    }
}

// Removes the dialog in either case, then rejoins the contest unless the player picked another
// game. Without that check, join() would set the mode back to MULTI while the chosen game is being
// requested.
void startSceneScript2020::onEnd() {
    if (engine::Object* d = Dialog.get()) engine::destroy(d);
    if (playerChooseSolo) return;
    Globals.waiting = false;
    join();
}

void startSceneScript2020::onDialogButtonClick(std::int32_t buttonid) {
    // Set before either request starts, so that a countdown running out in the meantime does not
    // call join().
    playerChooseSolo = true;
    engine::log::info("click buttoid " + std::to_string(buttonid));
    if (buttonid == 0) {
        joinClassic();
    } else {
        Globals.gameMode = Globals::GAMEMODES::SOLO;
        joinSolo();
    }
}

// ---- Practice ----

void startSceneScript2020::onPlaySoloBtnClick() {
    playClick();
    Globals.gameMode = Globals::GAMEMODES::SOLO;
    joinSolo();
}

void startSceneScript2020::onPlayStudentBtnClick() {
    playClick();
    Globals.gameMode = Globals::GAMEMODES::LEARNER;
    joinLearner();
}

// Solo and learner requests share their completion and error handlers; Globals.gameMode alone
// tells them apart there, so callers set it first.
void startSceneScript2020::joinSolo() {
    requests.joinSolo(rest(), bind(&startSceneScript2020::onJoinSingleComplete),
                      bind(&startSceneScript2020::onJoinSoloError));
}

void startSceneScript2020::joinLearner() {
    requests.joinLearner(rest(), bind(&startSceneScript2020::onJoinSingleComplete),
                         bind(&startSceneScript2020::onJoinSoloError));
}

void startSceneScript2020::onJoinSingleComplete(engine::net::WebRequest& www) {
    auto read = protocol::JoinResponse::CreateFromJSON(www.body());
    if (!read) {
        // A body that is not a record has had its error line from the reader already.
        constexpr const char* kUnread = "Could not parse join single response!!!!!";
        read.failed ? engine::log::info(kUnread) : engine::log::error(kUnread);
        return;
    }
    if (!applyPracticeJoin(*read)) return showSoloError();
    // The mode is read when the answer arrives, not when the request was sent. If join() has set
    // it to MULTI by then, no practice scene is loaded.
    if (Globals.gameMode == Globals::GAMEMODES::SOLO ||
        Globals.gameMode == Globals::GAMEMODES::LEARNER)
        UIManagerScript::loadScene("gameSolo");
}

void startSceneScript2020::onJoinSoloError(engine::net::WebRequest&) {
    showSoloError();
}

// ---- Tutorial ----

void startSceneScript2020::onHelpClick() {
    sendTutorialRequest();
}

// Reached from the help button and from a contest join by a player without the tutorial; the
// latter sets joinCompetiton before calling.
void startSceneScript2020::sendTutorialRequest() {
    requests.TutorialRequest(rest(), bind(&startSceneScript2020::onTutorialRequestComplete),
                             bind(&startSceneScript2020::onTutorialRequestError));
}

void startSceneScript2020::onTutorialRequestComplete(engine::net::WebRequest& www) {
    auto answer = readAnswer<protocol::tutorialResponse>(www, "tutorial");
    if (!answer) return;
    if (!applyTutorial(*answer)) return showTutorialError();
    UIManagerScript::loadScene("Tutorial2020");
}

void startSceneScript2020::onTutorialRequestError(engine::net::WebRequest&) {
    showTutorialError();
    // logEvent hands this to eventSink, and does nothing when no sink is installed.
    Globals.logEvent("GetTutorial", {{"firstGame", Globals.firstGame}});
}

// ---- Classic ----

void startSceneScript2020::onPlayClassicBtnClick() {
    playClick();
    joinClassic();
}

void startSceneScript2020::onPlayClassicBtnClickUntimed() {
    playClick();
    joinClassicUntimed();
}

void startSceneScript2020::joinClassic() {
    classicJoin(true);
}

void startSceneScript2020::joinClassicUntimed() {
    classicJoin(false);
}

// Resumes the stored game or asks the server for a new one. ClGetGame does more than test: it
// restores the saved state, so the scene can load without a request. It needs a stored level and
// points that are both non-zero; a game saved with progress 0 therefore leads to a new join.
void startSceneScript2020::classicJoin(bool timed) {
    // A saved game is resumed in the timed scene, whichever button was pressed: only the
    // timed level-end screen saves one.
    if (Globals.ClGetGame()) {
        engine::log::info("Recorded game exists ");
        UIManagerScript::loadScene("ClassicGame");
        return;
    }
    engine::log::info("Recorded game DOES  NOT exists ");
    requests.ClassicJoinRequest(rest(),
                                bind(timed ? &startSceneScript2020::onJoinClassicComplete
                                           : &startSceneScript2020::onJoinClassicCompleteUntimed),
                                bind(&startSceneScript2020::onJoinError));
}

void startSceneScript2020::onJoinClassicComplete(engine::net::WebRequest& www) {
    classicAnswer(www, true);
}

void startSceneScript2020::onJoinClassicCompleteUntimed(engine::net::WebRequest& www) {
    classicAnswer(www, false);
}

void startSceneScript2020::classicAnswer(engine::net::WebRequest& www, bool timed) {
    auto answer = readAnswer<protocol::JoinClassicResponse>(www, "classic join");
    if (!answer) return;
    // The answer is moved from here, so it must not be read afterwards; the save below uses the
    // response body instead.
    if (!applyClassicJoin(std::move(*answer))) return showJoinError();
    // Saved only after the answer was applied, so a refused one never replaces the stored game.
    // The text is kept as received, with progress 0.
    Globals.ClSaveGameResponse(www.body());
    UIManagerScript::loadScene(timed ? "ClassicGame" : "ClassicGameUntimed");
}

// ---- Error dialogs ----

dialogController* startSceneScript2020::errorDialog(bool reuse, const std::string& text,
                                                    std::vector<std::string> buttons) {
    // An open dialog keeps its texts and buttons; one on its way out is not reused, or the
    // click that closes it would run the new callback.
    if (reuse)
        if (dialogController* open = windowOf(ErrDialog.get()); open && !open->closing())
            return open;
    // Reached when reuse is false, or when no open window can be reused. ErrDialog then refers to
    // the newest dialog.
    engine::Object* d = instantiateOnTop(DialogTemplate, &object());
    if (!d) return nullptr;
    ErrDialog = d->ref();
    d->setActive(true);
    dialogController* w = windowOf(d);
    if (!w) {
        engine::log::error("The error dialog has no DialogWindow");
        return nullptr;
    }
    // Only the first shared text is set here; the template shows no other.
    dialogController::str = text;
    w->setButtonNames(std::move(buttons));
    // The caller sets the click callback itself; a null result means there is no window to set it
    // on.
    return w;
}

// Serves contest and classic joins alike. Reuse is allowed, so repeated failures do not stack
// dialogs.
void startSceneScript2020::showJoinError() {
    if (dialogController* w = errorDialog(true, Globals.connectionerrTxt, {Globals.okTxt})) {
        w->setDelegate([self = refAs<startSceneScript2020>()](std::int32_t id) {
            if (auto* s = self.get()) s->onErrorDialogButtonClick(id);
        });
    }
}

// Asks for a new dialog each time, since a reused one would keep its own buttons and might offer
// no retry.
void startSceneScript2020::showSoloError() {
    if (dialogController* w = errorDialog(false, Globals.connectionerrSoloTxt,
                                          {Globals.okTxt, Globals.retryTxt})) {
        w->setDelegate([self = refAs<startSceneScript2020>()](std::int32_t id) {
            if (auto* s = self.get()) s->onSoloErrorDialogButtonClick(id);
        });
    }
}

void startSceneScript2020::showTutorialError() {
    // No callback of its own: "OK" only closes it.
    errorDialog(true, Globals.connectionerrTutorialTxt, {Globals.okTxt});
}

// Error handler of both the contest and the classic request; the event does not say which one
// failed.
void startSceneScript2020::onJoinError(engine::net::WebRequest&) {
    showJoinError();
    Globals.logEvent("JoinError", {{"firstGame", Globals.firstGame}});
}

void startSceneScript2020::onErrorDialogButtonClick(std::int32_t buttonid) {
    if (buttonid == 1) {
        join();
    } else {
        Globals.waiting = false;
    }
}

// Id 1 is the retry button, second in the list given by showSoloError. The mode still set by the
// practice button selects the request: LEARNER repeats joinLearner(). In another mode nothing is
// sent.
void startSceneScript2020::onSoloErrorDialogButtonClick(std::int32_t id) {
    if (id != 1) return;
    if (Globals.gameMode == Globals::GAMEMODES::SOLO) {
        joinSolo();
    } else if (Globals.gameMode == Globals::GAMEMODES::LEARNER) {
        joinLearner();
    }
}

}  // namespace game
