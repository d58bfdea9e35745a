// The home screen's start-up, overlays, scenes, profile, active server and store page. The
// joins are in startSceneScript2020Joins.cpp.
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/PublisherAnalyticsService.h"
#include "engine/storage/KeyValueStore.h"
#include "game/net/REST2020.h"
#include "game/services/CustomReviewMgr.h"
#include "game/services/ShareAndRate.h"
#include "game/start/AnswerReading.h"
#include "game/start/PlayerRefusal.h"
#include "game/start/UIManagerScript.h"
#include "game/start/startSceneScript2020.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/topinfoController.h"
#include "protocol/ProfileResponse.h"
#include "protocol/useAWSResponse.h"

namespace game {

void startSceneScript2020::awake() {
    Globals.scene = Globals::SCENES::START;
    Globals.initialize();
    installPlayerRefusal();
}

void startSceneScript2020::start() {
    // The tween system needs no set-up: tweens are never recycled, a tween whose target has
    // gone is dropped silently, and logging is the engine's default.
    if (Globals.prevScene == "tutorial") {
        // Back from the tutorial: straight into the contest.
        Globals.prevScene = "";
        // This path returns early, so it sends neither the registration nor the profile request,
        // queues no review check and reports no gameStarted().
        join();
        return;
    }
    if (Globals.firstGame) {
        // Cleared before the request is sent, so the next start of this scene takes the profile
        // branch. The counters are zeroed by hand because onRegisterPlayerComplete() takes nothing
        // from its answer.
        Globals.firstGame = false;
        Globals.hunterCount = 0;
        Globals.masterCount = 0;
        Globals.LegendCount = 0;
        Globals.LeaderCount = 0;
        requests.RegisterplayerRequest(rest(),
                                       bind(&startSceneScript2020::onRegisterPlayerComplete),
                                       bind(&startSceneScript2020::onRegisterPlayerError));
    } else {
        requests.profileRequest(rest(), bind(&startSceneScript2020::onProfileRequestComplete),
                                bind(&startSceneScript2020::onProfileError));
    }
    invoke("rateCheck", 2.0, [this] { rateCheck(); });
    engine::services::PublisherAnalyticsService::shared().gameStarted();
}

void startSceneScript2020::update() {
    // The phone's back key on the home screen closes the app, without asking.
    if (engine().input().keyDown(engine::Key::Escape)) engine::services::quit();
}

// Looked up for each request, so no stored pointer can go stale.
REST2020* startSceneScript2020::rest() const {
    return object().getComponent<REST2020>();
}

Requests::Callback startSceneScript2020::bind(
    void (startSceneScript2020::*handler)(engine::net::WebRequest&)) {
    // The member pointer travels beside the Ref and is called as (s->*handler)(www), so one helper
    // serves the start-up requests and the joins alike. Capturing a bare `this` would leave a
    // dangling pointer when an answer comes in after the script was destroyed.
    return [self = refAs<startSceneScript2020>(), handler](engine::net::WebRequest& www) {
        if (auto* s = self.get()) (s->*handler)(www);
    };
}

// ---- Overlays and scenes ----

engine::Object* startSceneScript2020::openOverlay(const engine::Template& t,
                                                  engine::Ref<engine::Object>& kept) {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    engine::Object* o = instantiateOnTop(t, &object());
    // Overwritten on every click: the handle names the newest copy, or nothing when the copy could
    // not be made, and so never an overlay from an earlier click.
    kept = o ? o->ref() : engine::Ref<engine::Object>();
    return o;
}

void startSceneScript2020::onBuyClick() {
    openOverlay(BuyScreen, buySc);
}

void startSceneScript2020::onProfileClick() {
    openOverlay(AchievementsScreen, achievementsSc);
}

void startSceneScript2020::onLeaderboardClick() {
    openOverlay(LeaderBoardScreen, leadpopup);
}

void startSceneScript2020::onSettingClick() {
    openOverlay(SettingScreen, settingSc);
}

void startSceneScript2020::showModePopup() {
    openOverlay(chooseModePopup, modepopup);
}

void startSceneScript2020::loadLederBoardScreen() {
    UIManagerScript::loadScene("Globalrank2020");
}

void startSceneScript2020::loadBuyScreen() {
    UIManagerScript::loadScene("Buy2020");
}

void startSceneScript2020::loadProfileScreen() {
    UIManagerScript::loadScene("Profile2020");
}

void startSceneScript2020::loadStatisticsScreen() {
    UIManagerScript::loadScene("Statistics2020");
}

void startSceneScript2020::loadSettingsScreen() {
    UIManagerScript::loadScene("Settings2020");
}

void startSceneScript2020::Rate() {
    engine::log::info("Open Rate url ");
    Globals.loadURL(storePageAddress());
    Globals.logEvent(Globals.rateButtonClick);
    // Without the game's store id the address leads nowhere: the player is told so.
    if (Globals.gameURLAndroid.empty()) {
        if (topinfoController* note = createBanner(&object(), false)) {
            note->setMessage(kNoStorePageTxt, 56);
            note->show(2);
        }
    }
}

// ---- Profile, active server, review ----

void startSceneScript2020::onProfileRequestComplete(engine::net::WebRequest& www) {
    // The balance lives on the server: once the profile has been served (which also makes
    // the player known there), a known player's coins come back from it (raised, never
    // lowered). Asked only then, so that it never races the profile for a player the server
    // learns of through it.
    if (www.status() >= 200 && www.status() < 300)
        requests.coinsRequest(rest(), Requests::onCoinsRequestComplete, Requests::onGetCoinsError);
    auto profile = readAnswer<protocol::ProfileResponse>(www, "profile");
    if (!profile) return;
    Globals.hunterCount = profile->huntercount;
    Globals.masterCount = profile->mastercount;
    Globals.LegendCount = profile->legendcount;
    Globals.LeaderCount = profile->boardrecordcount;
    // Only a player signed in with Facebook takes the server's name; everyone else keeps the
    // locally stored one.
    if (profile->playername && Globals.playerFBId != "notdefined") {
        Globals.playername = *profile->playername;
        auto& store = engine::KeyValueStore::shared();
        store.setString("playername", Globals.playername);
        store.save();
    }
}

void startSceneScript2020::onProfileError(engine::net::WebRequest& www) {
    engine::log::info(www.body());
}

void startSceneScript2020::getActiveServer() {
    // Every value but 0 counts as known. While the server answers 0, each further call of this
    // method asks again; after a 1 it only logs.
    if (Globals.useAWS != 0) {
        engine::log::info("Globals.useAWS is true");
        return;
    }
    requests.activeServerRequest(rest(), bind(&startSceneScript2020::onActiveServerComplete),
                                 bind(&startSceneScript2020::onActiveServerError));
}

void startSceneScript2020::onActiveServerComplete(engine::net::WebRequest& www) {
    auto answer = readAnswer<protocol::useAWSResponse>(www, "active server");
    if (!answer) return;
    // Any value that was read is kept in memory, but only 1 goes to the store. An answer of 2, for
    // example, would stop further requests through the test in getActiveServer() and still leave
    // the stored value alone.
    Globals.useAWS = answer->useaws;
    if (Globals.useAWS == 1) {
        auto& store = engine::KeyValueStore::shared();
        store.setInt("useaws", 1);
        store.save();
        Globals.setServerURL();
    }
    engine::log::info("Use AWS is " + std::to_string(Globals.useAWS));
}

void startSceneScript2020::onActiveServerError(engine::net::WebRequest& www) {
    engine::log::info(www.body());
}

void startSceneScript2020::rateCheck() {
    // Asked first: a yes records the game count even when no review can be shown.
    if (!Globals::RateChecker::shouldAskForReviewZindel()) return;
    // Searched for when the check runs and not bound by the scene, so a scene without the tagged
    // object, or with one that lacks the component, ends the check quietly.
    engine::Object* holder = engine().findWithTag("reviewmanager");
    if (!holder) return;
    if (auto* review = holder->getComponent<CustomReviewMgr>()) review->AskForGooglePlayReview();
}

}  // namespace game
