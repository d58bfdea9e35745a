/*
 * Requests the contest leaderboard, stores the answer in Globals and then redraws the pinned row
 * and the list. The base class drives opened() and send(); one of the two callbacks then ends the
 * exchange, through read() when an answer came and through failed() when none did.
 */
#include "game/ranks/globalrankSceneScript2020.h"

#include "engine/ui/RecyclingListView.h"
#include "game/ranks/RankAnswers.h"
#include "game/state/Globals.h"
#include "game/widgets/ContentFillerRank.h"
#include "game/widgets/listitemRankController.h"
#include "protocol/GlobalrankResponse.h"

namespace game {

void globalrankSceneScript2020::opened() {
    // Place and points left from an earlier answer would pass for current ones during the wait, so
    // they are reset first.
    Globals.playerrank = std::string(ranks::kUnknownTxt);
    Globals.playerpoints = std::string(ranks::kUnknownTxt);
    showOwnRow();
}

void globalrankSceneScript2020::send() {
    ranks::globalrankRequest(runner(), callback(&globalrankSceneScript2020::onGlobalrankComplete),
                             callback(&globalrankSceneScript2020::onGlobalrankError));
}

void globalrankSceneScript2020::onGlobalrankComplete(engine::net::WebRequest& www) {
    const auto answer = read<protocol::GlobalrankResponse>(www, "Leaderboard", kUnreadableTxt);
    // read() has already shown the notice, and Globals still holds the previous rows.
    if (!answer) return;
    ranks::applyGlobalrank(*answer, Globals);
    // An empty board is still a valid answer, so the steps below run and the list reloads without
    // its old rows.
    if (Globals.leaderboard.empty()) showNotice(kEmptyTxt);
    showOwnRow();
    refreshList();
}

void globalrankSceneScript2020::onGlobalrankError(engine::net::WebRequest& /*www*/) {
    failed(kOfflineTxt);
}

void globalrankSceneScript2020::showOwnRow() {
    engine::Object* o = ownRow.get();
    auto* row = o ? o->getComponentInChildren<listitemRankController>(true) : nullptr;
    if (!row) return;
    auto* name = row->nameTxt.get();
    // The name can be cut to the row only when there is a label to measure it with.
    row->setInfo(Globals.id, Globals.playerrank,
                 name ? rankText::fitLabel(*name, Globals.playername) : Globals.playername,
                 Globals.playerpoints);
    row->draw();
    if (auto* points = row->pointsTxt.get()) rankText::fitFontSize(*points, kRowPointsFontSize);
}

void globalrankSceneScript2020::refreshList() {
    engine::Object* holder = list.get();
    auto* view =
        holder ? holder->getComponentInChildren<engine::ui::RecyclingListView>(true) : nullptr;
    if (view) view->reload();
}

}  // namespace game
