/*
 * Fills the profile card twice: opened() shows what the device holds, and onProfileComplete()
 * replaces the place and points with the server's. The answer goes through applyProfile into
 * Globals before the labels and badges are updated, so the badges refresh with the new counters
 * already stored. When the exchange fails, the first filling stays on screen.
 */
#include "game/ranks/profileSceneScript2020.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include "engine/storage/KeyValueStore.h"
#include "game/classic/ClassicGameEnd.h"
#include "game/ranks/RankAnswers.h"
#include "game/state/Globals.h"
#include "game/widgets/BadgeController.h"
#include "game/widgets/ContentFillerRank.h"
#include "protocol/ProfileResponse.h"

namespace game {

namespace {

void setLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (auto* t = label.get()) t->setText(rankText::fitLabel(*t, text));
}

// A number is shrunk rather than cut as in setLabel, because a number missing digits would read as
// a different value.
void setNumber(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (auto* t = label.get()) {
        t->setText(rankText::clean(text));
        rankText::fitFontSize(*t, profileSceneScript2020::kValueFontSize);
    }
}

// A known place gets a dot, so "7" becomes "7.", while the unknown mark stays bare.
std::string placeShown(const std::string& place) {
    return place == ranks::kUnknownTxt ? place : place + ".";
}

}  // namespace

void profileSceneScript2020::opened() {
    setLabel(playername, ranks::nameText(Globals.playername));
    setNumber(rankTxt, ranks::kUnknownTxt);
    setNumber(pointsTxt, ranks::kUnknownTxt);
    // With no classic game end stored the total is 0, and a negative stored value is shown as 0
    // too.
    const int total = engine::KeyValueStore::shared().getInt(ClassicGameEnd::kPrevTotalKey, 0);
    setNumber(classicTotal, std::to_string(total < 0 ? 0 : total));
}

void profileSceneScript2020::send() {
    requests.profileRequest(runner(), callback(&profileSceneScript2020::onProfileComplete),
                            callback(&profileSceneScript2020::onProfileError));
}

void profileSceneScript2020::onProfileComplete(engine::net::WebRequest& www) {
    const auto answer = read<protocol::ProfileResponse>(www, "Profile", kUnreadableTxt);
    if (!answer) return;
    const ranks::ProfileView view = ranks::applyProfile(*answer, Globals);
    setNumber(rankTxt, placeShown(view.rank));
    setNumber(pointsTxt, view.points);
    refreshBadges();
}

void profileSceneScript2020::onProfileError(engine::net::WebRequest& /*www*/) {
    failed(kOfflineTxt);
}

void profileSceneScript2020::refreshBadges() {
    // The badges are looked up under every root of the scene, so they need no binding here; roots
    // already destroyed are skipped.
    for (const auto& root : engine().roots())
        if (!root->isDestroyed())
            for (BadgeController* b : root->getComponentsInChildren<BadgeController>(true))
                b->refresh();
}

}  // namespace game
