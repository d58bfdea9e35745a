/*
 * Holds what the classic end screens share: the points arithmetic, round and word lines, banners,
 * adverts, and the way into the next level or a new game. The free functions work only on Globals
 * and the services, while the screen methods add labels and requests. A new game runs from
 * joinNewGame through completeJoin to applyClassicJoinAnswer, and the scene loads only if the
 * answer was accepted. The joining_ flag allows one join request at a time.
 */
#include "game/classic/ClassicLevelEndScreen.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/AdsManager.h"
#include "engine/services/PublisherAnalyticsService.h"
#include "game/net/REST2020.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/state/ServerAnswers.h"
#include "game/widgets/Templates.h"
#include "game/widgets/topinfoController.h"
#include "protocol/JoinClassicResponse.h"

namespace game {

namespace classic {

// Each count is weighted by its own value: if targets gave 10, bonus words 5 and rare words 20,
// then 3, 2 and 1 of them would make 30 + 10 + 20 = 60.
int levelWordPoints() {
    return Globals.CLtargetCnt * Globals.CLTARGETPTS + Globals.CLbonusCnt * Globals.CLBONUSPTS +
           Globals.CLrareCnt * Globals.CLRAREPTS;
}

int levelTimePoints() {
    return Globals.CLremTime * Globals.CLTIMEPTS;
}

// CLcurrentLevel is the number of the level just played and also the zero-based index of the next
// one. After level 3 of 10, index 3 is the fourth entry; after level 10, 10 < 10 fails. The index
// must also lie within the levels actually held, and no level list counts as zero.
bool gameHasNextLevel() {
    const auto& levels = Globals.classicGames;
    const int held = levels ? static_cast<int>(levels->size()) : 0;
    const int next = Globals.CLcurrentLevel;
    return next >= 0 && next < Globals.CLMaxLevels && next < held;
}

bool applyClassicJoinAnswer(const std::string& body) {
    auto read = protocol::JoinClassicResponse::CreateFromJSON(body);
    if (!read) {
        // A failed read has written its own error line.
        if (!read.failed) engine::log::error("Classic join answer holds no record");
        return false;
    }
    // Checked and applied in the one place every classic join goes through; stored for a
    // later resume only once it was accepted.
    if (!applyClassicJoin(std::move(*read))) return false;
    // The record was moved away above, so the raw body is what gets stored.
    Globals.ClSaveGameResponse(body);
    return true;
}

namespace {
engine::services::LevelReport levelReport(int level) {
    engine::services::LevelReport report;
    report.levelNumber = level;
    report.attempt = 1;
    report.missionType = "Level";
    report.missionName = "Level";
    return report;
}
}  // namespace

void reportLevelCompleted(int level) {
    engine::services::PublisherAnalyticsService::shared().levelCompleted(levelReport(level));
}

void reportLevelFailed(int level) {
    engine::services::PublisherAnalyticsService::shared().levelFailed(levelReport(level));
}

}  // namespace classic

void ClassicLevelEndScreen::showAds() {
    engine::services::AdsManager::shared().showInterstitial();
}

void ClassicLevelEndScreen::showAdsLater(double delay) {
    invoke(&ClassicLevelEndScreen::showAds, delay);
}

// An unset label is skipped, so a screen may leave out labels it does not need.
void ClassicLevelEndScreen::setText(const engine::Ref<engine::ui::Text>& label,
                                    const std::string& text) {
    if (auto* t = label.get()) t->setText(text);
}

void ClassicLevelEndScreen::showRound(const engine::Ref<engine::ui::Text>& rounds,
                                      const engine::Ref<engine::ui::Image>& progress) {
    setText(rounds, "Round " + std::to_string(Globals.CLcurrentLevel) + "-" +
                        std::to_string(Globals.CLMaxLevels));
    if (auto* p = progress.get())
        p->setFillAmount(Globals.CLMaxLevels > 0 ? static_cast<float>(Globals.CLcurrentLevel) /
                                                       static_cast<float>(Globals.CLMaxLevels)
                                                 : 0.0f);
}

// Shows the factors, such as "4x10", not their product; the sum comes from levelWordPoints.
void ClassicLevelEndScreen::showWordLines() const {
    setText(targetPts,
            std::to_string(Globals.CLtargetCnt) + "x" + std::to_string(Globals.CLTARGETPTS));
    setText(bonusPts,
            std::to_string(Globals.CLbonusCnt) + "x" + std::to_string(Globals.CLBONUSPTS));
    setText(rarePts, std::to_string(Globals.CLrareCnt) + "x" + std::to_string(Globals.CLRAREPTS));
}

void ClassicLevelEndScreen::showBanner(const engine::Template& bannerTemplate,
                                       const std::string& message, int fontSize, int seconds) {
    engine::Object* banner = instantiateOnTop(bannerTemplate, &object());
    auto* info = banner ? banner->getComponent<topinfoController>() : nullptr;
    if (!info) return;
    info->setMessage(message, fontSize);
    info->show(seconds);
}

// The request runner must sit on the same object as the screen. Callers have to check for null,
// since a missing one is only logged here.
REST2020* ClassicLevelEndScreen::urlLoader() {
    auto* rest = object().getComponent<REST2020>();
    if (!rest) engine::log::error("Screen \"" + object().name() + "\" has no request runner");
    return rest;
}

// The scene name is taken by value and copied into the callback, because the answer may arrive
// after the caller's string is gone.
void ClassicLevelEndScreen::joinNewGame(std::string scene) {
    if (joining_) return;
    REST2020* rest = urlLoader();
    if (!rest) return;
    // Set only once a runner is found, so a missing one does not block later tries. Both callbacks
    // release it.
    joining_ = true;
    auto self = refAs<ClassicLevelEndScreen>();
    requests.ClassicJoinRequest(
        rest,
        [self, scene](engine::net::WebRequest& www) {
            if (auto* s = self.get()) s->completeJoin(www, scene);
        },
        [self](engine::net::WebRequest&) {
            if (auto* s = self.get()) s->joining_ = false;
        });
}

bool ClassicLevelEndScreen::completeJoin(engine::net::WebRequest& www, std::string_view scene) {
    // Released before the answer is judged, so the player can try again after a rejected one.
    joining_ = false;
    engine::log::info("Join Result is " + www.body());
    if (!classic::applyClassicJoinAnswer(www.body())) return false;
    return UIManagerScript::loadScene(scene);
}

// The given scene applies only to a newly joined game; a remaining level opens in "ClassicGame"
// whatever was passed.
void ClassicLevelEndScreen::playNextLevelOrNewGame(std::string_view newGameScene) {
    if (classic::gameHasNextLevel()) {
        UIManagerScript::loadScene("ClassicGame");
        return;
    }
    engine::log::info("The classic game has no level " + std::to_string(Globals.CLcurrentLevel) +
                      "; starting a new game");
    joinNewGame(std::string(newGameScene));
}

void ClassicLevelEndCounting::update() {
    // Counts the total up by 10 per update and caps the text: a total of 25 shows 10, 20, 25. cnt
    // itself may pass the total, here ending at 30, after which the exact total is shown.
    if (cnt < totalPoints) {
        cnt += 10;
        setText(totalPts, std::to_string(std::min(cnt, totalPoints)));
    } else {
        setText(totalPts, std::to_string(totalPoints));
    }
}

void ClassicLevelEndCounting::HomeScene() {
    UIManagerScript::loadScene("StartNew");
}

void ClassicLevelEndCounting::showMessage(const std::string& message) {
    showBanner(topInfoTemplate, message, 62, 4);
}

void ClassicLevelEndCounting::onJoinClassicComplete(engine::net::WebRequest& /*www*/) {}

void ClassicLevelEndCounting::onJoinError(engine::net::WebRequest& /*www*/) {}

}  // namespace game
