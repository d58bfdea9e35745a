/*
 * Closes a won timed classic game: it adds up the final total, submits it and shows the player's
 * standing from the answer. The order inside start() matters, because the total reads Globals
 * values that the lines after it clear. The screen first shows the previous total from local
 * storage; onScoreComplete later overwrites that stored number, refills the shared leaderboard and
 * reloads the list. The request callbacks hold a reference to the screen and do nothing when it no
 * longer yields one.
 */
#include "game/classic/ClassicGameEnd.h"

#include "game/services/CustomReviewMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RecyclingListView.h"
#include "game/net/REST2020.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

void ClassicGameEnd::start() {
    Globals.initialize();
    // Must run before CLprevPoints is cleared below, or the points of the earlier levels are lost:
    // 120 carried, 60 word points and 30 time points give 210.
    totalPoints = classic::levelWordPoints() + Globals.CLprevPoints + classic::levelTimePoints();
    setText(totalPts, std::to_string(totalPoints));
    Globals.CLprevPoints = 0;
    Globals.CLremainingHintCount = 0;
    Globals.updateCLSuccessfulGameCount();

    if (REST2020* rest = urlLoader()) {
        auto self = refAs<ClassicGameEnd>();
        requests.ClassicScoreSubmitRequest(
            rest, totalPoints,
            [self](engine::net::WebRequest& www) {
                if (auto* s = self.get()) s->onScoreComplete(www);
            },
            [self](engine::net::WebRequest& www) {
                if (auto* s = self.get()) s->onScoreError(www);
            });
    }
    // The game is over: every round is done.
    showRound(rounds, progress);
    setText(playername, Globals.playername);
    // Shows the total saved at an earlier game end; newTotal gets its text only from the score
    // answer.
    prevTotal = engine::KeyValueStore::shared().getInt(kPrevTotalKey, 0);
    setText(prevTotalTxt, std::to_string(prevTotal));
    SoundManager::playIfPresent(&SoundManager::gameComplete);
    setText(totalPts, std::to_string(totalPoints));
    Globals.logEvent(Globals.classicGameEnd);
    invoke(&ClassicGameEnd::rateCheck, 3.0);
    // The report reads the level counter, so it has to come before the increase on the next line.
    classic::reportLevelCompleted(Globals.levelCount);
    Globals.IncreaseLevelCount();
}

void ClassicGameEnd::restartClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    // Progress is zeroed before the join answer is known, so after a failed join CLcurrentLevel
    // stays 0.
    clearProgress();
    joinNewGame("ClassicGame");
}

void ClassicGameEnd::onHomeClicked() {
    UIManagerScript::loadScene("StartNew");
}

void ClassicGameEnd::onScoreComplete(engine::net::WebRequest& www) {
    auto read = protocol::CLGlobalrankResponse::CreateFromJSON(www.body());
    if (!read) {
        // A failed read has written its own error line.
        if (!read.failed) engine::log::error("Classic score answer holds no record");
        return;
    }
    const protocol::CLGlobalrankResponse& response = *read;
    setLeaderBoard(response);
    // Rank 0 counts as unknown and shows "?"; a rank of 7 shows as "7.".
    setText(playerrank,
            response.playerrank != 0 ? std::to_string(response.playerrank) + "." : kUnknownRankTxt);
    const std::string points = std::to_string(response.playerpoints);
    setText(playerpoints, points);
    setText(newTotal, points);
    auto& store = engine::KeyValueStore::shared();
    store.setInt(kPrevTotalKey, response.playerpoints);
    store.save();
    refreshList();
}

void ClassicGameEnd::onScoreError(engine::net::WebRequest& /*www*/) {}

void ClassicGameEnd::setLeaderBoard(const protocol::CLGlobalrankResponse& response) {
    auto& board = Globals.cl_leaderboard;
    board.clear();
    for (const auto& row : response.score) {
        RankInfo info(row.playername.value_or(""), row.clbestcscore, row._id.value_or(""));
        info.rank = 0;
        board.push_back(std::move(info));
    }
    // The stable sort keeps equal scores in the order of the answer. Scores 50, 80, 80 become 80,
    // 80, 50 and the loop below numbers them 1, 2, 3, so ties do not share a rank.
    std::stable_sort(board.begin(), board.end(),
                     [](const RankInfo& a, const RankInfo& b) { return b.score < a.score; });
    for (std::size_t i = 0; i < board.size(); ++i) board[i].rank = static_cast<int>(i) + 1;
}

void ClassicGameEnd::refreshList() {
    engine::Object* holder = list.get();
    auto* view =
        holder ? holder->getComponentInChildren<engine::ui::RecyclingListView>(true) : nullptr;
    if (view) view->reload();
}

void ClassicGameEnd::onJoinClassicComplete(engine::net::WebRequest& www) {
    // Restart does not pass through here: the callback in joinNewGame calls completeJoin itself.
    completeJoin(www, "ClassicGame");
}

void ClassicGameEnd::onJoinError(engine::net::WebRequest& /*www*/) {}

void ClassicGameEnd::rateCheck() {
    if (!Globals::RateChecker::shouldAskForReviewClassic()) return;
    // A scene without the tagged manager or its component skips the request silently.
    engine::Object* manager = engine().findWithTag("reviewmanager");
    auto* reviews = manager ? manager->getComponent<CustomReviewMgr>() : nullptr;
    if (reviews) reviews->AskForGooglePlayReview();
}

void ClassicGameEnd::clearProgress() {
    Globals.CLcurrentLevel = 0;
    Globals.CLprevPoints = 0;
}

void ClassicGameEnd::showGiftIcon() {
    if (auto* p = progress.get()) p->object().setActive(false);
    if (engine::Object* frame = progresszemin.get()) frame->setActive(false);
}

void ClassicGameEnd::showMessageWithHeader(const std::string& /*header*/,
                                           const std::string& message) {
    showBanner(topInfoTemplate, message, 72, 2);
}

}  // namespace game
