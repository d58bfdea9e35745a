// The contest scene against the reference server with short cycles: joined from the home
// screen, words slid across the cells, the score on screen and on the server, wrong and
// repeated words, the banners, the end of play, the game ranking of two players with coins,
// the word list, the next contest, a server that stops during play, a ranking that cannot be
// had, bad boards and the leave dialog.
#include <algorithm>

#include "engine/services/CallRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/BoardModel.h"
#include "game/board/WordRowsArea.h"
#include "game/board/listwordController.h"
#include "game/board/wordScript.h"
#include "game/services/ResultShare.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/listitemRankController.h"
#include "tests/game/contest/ContestFixture.h"

namespace game::testing {
namespace {

using board::BoardModel;

// Three neighbouring cells that spell no word of the board.
std::vector<int> nonWordPath() {
    for (int a = 1; a <= 19; ++a)
        for (int b : Globals.possiblePaths.at(a - 1))
            for (int c : Globals.possiblePaths.at(b)) {
                const int ib = b + 1, ic = c + 1;
                if (ib == a || ic == a || ic == ib) continue;
                const std::string w = Globals.boardletters[a - 1] + Globals.boardletters[ib - 1] +
                                      Globals.boardletters[ic - 1];
                if (!board::contains(Globals.words, w) && !board::contains(Globals.extrawords, w))
                    return {a, ib, ic};
            }
    return {};
}

TEST_F(ContestTest, WordsTracedOnAJoinedContestScoreLikeTheServer) {
    joinFromHome();
    EXPECT_EQ(Globals.gameMode, Globals::GAMEMODES::MULTI);
    EXPECT_EQ(eng().findAllWithTag("tg_letter").size(), 19u);
    for (std::size_t i = 1; i < Globals.words.size(); ++i)
        EXPECT_GE(Globals.words[i - 1].size(), Globals.words[i].size());
    EXPECT_FALSE(script()->playEnded);
    EXPECT_GT(script()->clock.playSeconds(), 30);
    EXPECT_NE(std::find(events().begin(), events().end(), "levelStart"), events().end());

    const std::string word = traceableWord(4);
    ASSERT_FALSE(word.empty());
    trace(word);
    const int points = BoardModel::wordPoints(word);
    EXPECT_EQ(Globals.score, points);
    EXPECT_EQ(textOf(script()->pointsTxt), std::to_string(points));
    EXPECT_EQ(plays("correct"), 1);
    EXPECT_EQ(Globals.foundWords, std::vector<std::string>({word}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(serverScoreOf(Globals.id), points);
    EXPECT_EQ(textOf(script()->wordsFoundTxt),
              "1/" + std::to_string(Globals.words.size()) + " words");

    // A word not on the board, then the same word again: the wrong sound, no points.
    const auto bad = nonWordPath();
    ASSERT_FALSE(bad.empty());
    run(0.5);
    slide(bad);
    EXPECT_EQ(plays("wrong"), 1);
    run(0.5);
    trace(word);
    EXPECT_EQ(plays("wrong"), 2);
    EXPECT_EQ(Globals.score, points);
    ASSERT_TRUE(settle());
    EXPECT_EQ(serverScoreOf(Globals.id), points);
    EXPECT_EQ(textOf(script()->pointsTxt), std::to_string(points));

    // A turn of the board and a hint go to the event hook.
    Globals.coins = 50;
    tapOn(eng().find("TwistButton"));
    frame();
    tapOn(eng().find("HintButton"));
    frame();
    EXPECT_NE(std::find(events().begin(), events().end(), "twist"), events().end());
    EXPECT_NE(std::find(events().begin(), events().end(), "hintUsed"), events().end());
    EXPECT_EQ(Globals.coins, 50 - Globals.hintCoins);
    settle();
    // The driver kept the hint's price: saved at once and sent to the server.
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), Globals.coins);
    EXPECT_EQ(post("/coins", asPlayer()).json().value("coins", -1), Globals.coins);
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(ContestTest, TheHintButtonCountsTheHintsLeftAndLocksAfterTheLast) {
    joinFromHome();
    ASSERT_GT(Globals.words.size(), 7u);
    Globals.coins = 100;
    engine::Object* button = eng().find("HintButton");
    ASSERT_NE(button, nullptr);
    auto count = [&] {
        return button->findChild("HintsLeft")
            ->findChild("Count")
            ->getComponent<engine::ui::Text>()
            ->text();
    };
    auto* caption = button->findChild("Text");
    EXPECT_EQ(count(), "6");
    for (int hint = 1; hint <= 6; ++hint) {
        SCOPED_TRACE(hint);
        tapOn(button);
        frame();
        EXPECT_EQ(Globals.hintRevealTotal, hint);
        EXPECT_EQ(count(), std::to_string(6 - hint));
        EXPECT_EQ(caption->activeSelf(), hint < 6);
        EXPECT_EQ(button->getComponent<engine::ui::Button>()->isInteractable(), hint < 6);
    }
    // A seventh press reaches nothing: no hint, no coins.
    const int coins = Globals.coins;
    tapOn(button);
    frame();
    EXPECT_EQ(Globals.hintRevealTotal, 6);
    EXPECT_EQ(Globals.coins, coins);
    EXPECT_EQ(coins, 100 - 6 * Globals.hintCoins);
}

TEST_F(ContestTest, TheKeywordAndPassingTheBestScoreGiveTheirBanners) {
    // A rival plays first: one short word sets the board's best score.
    const auto joined = post("/join", {{"_id", kRivalId}, {"playername", "Rival"}});
    ASSERT_EQ(joined.status, 200);
    std::string shortest;
    const auto words = joined.json().value("words", nlohmann::json::array());
    for (const auto& w : words) {
        const std::string s = w.get<std::string>();
        if (shortest.empty() || BoardModel::wordPoints(s) < BoardModel::wordPoints(shortest))
            shortest = s;
    }
    ASSERT_EQ(
        post("/score_submit", {{"_id", kRivalId}, {"playername", "Rival"}, {"words", shortest}})
            .status,
        200);
    joinFromHome();
    ASSERT_EQ(Globals.targetPoint, BoardModel::wordPoints(shortest));
    EXPECT_EQ(Globals.targetPlayer, "Rival");
    ASSERT_GT(BoardModel::wordPoints(Globals.keyword), Globals.targetPoint);

    trace(Globals.keyword);
    EXPECT_EQ(Globals.score, BoardModel::wordPoints(Globals.keyword));
    EXPECT_EQ(banners(), std::vector<std::string>({Globals.congratsKeywordTxt}));
    EXPECT_EQ(Globals.newboardrecord, 1);
    // The record's banner follows once the first has gone.
    run(4.2);
    EXPECT_EQ(banners(), std::vector<std::string>({Globals.congratsBoardRecordTxt}));
    // Passing the best score again later gives no second banner.
    const std::string more = traceableWord(3);
    ASSERT_FALSE(more.empty());
    run(4.5);
    trace(more);
    EXPECT_TRUE(banners().empty());

    // The result tells the record with the old and the new score.
    ASSERT_TRUE(pumpUntil([&] { return script()->rankShown; }, 60 * 30));
    EXPECT_TRUE(script()->result.boardRecord);
    EXPECT_EQ(textOf(script()->resultRecord),
              Globals.boardHighScoreTxt + "\n" + Globals.boardOldScoreTxt +
                  std::to_string(Globals.targetPoint) + Globals.boardNewScoreTxt +
                  std::to_string(Globals.score));
}

TEST_F(ContestTest, AfterARejoinTheServersScoreOfTheCycleIsShown) {
    // Words found before leaving the cycle stay the player's; a new join of the same cycle
    // starts at 0 locally, and the first answer brings the server's score.
    joinFromHome();
    std::vector<std::string> picked;
    for (const auto& w : Globals.words)
        if (picked.size() < 2 && w != Globals.keyword && !pathOf(w).empty()) picked.push_back(w);
    ASSERT_EQ(picked.size(), 2u);
    trace(picked[0]);
    ASSERT_TRUE(settle());
    tapOn(eng().find("backButton"));
    frame();
    ASSERT_NE(openDialogWindow(), nullptr);
    openDialogWindow()->buttonClicked(1);
    ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "StartNew"; }));
    joinFromHome();
    EXPECT_EQ(Globals.score, 0);
    trace(picked[1]);
    EXPECT_EQ(Globals.score, BoardModel::wordPoints(picked[1]));
    ASSERT_TRUE(settle());
    const int both = BoardModel::wordPoints(picked[0]) + BoardModel::wordPoints(picked[1]);
    EXPECT_EQ(Globals.score, both);
    EXPECT_EQ(textOf(script()->pointsTxt), std::to_string(both));
}

TEST_F(ContestTest, TheWordRowsScrollAndAFoundRowComesIntoView) {
    joinFromHome();
    WordRowsArea* area = script()->wordArea.get();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->rows.size(), Globals.words.size());
    ASSERT_GT(area->maxScroll(), 300.0f);
    // A finger slides up inside the rows: they follow it, and stop at the end.
    const engine::Vec2 c = engine::ui::screenPointOf(area->object());
    d().pointerDown(c.x, c.y + 100, 0);
    frame();
    for (int i = 1; i <= 10; ++i) {
        d().pointerMove(c.x, c.y + 100 - 20.0f * static_cast<float>(i), 0);
        frame();
    }
    EXPECT_NEAR(area->scrollPosition(), 200.0f, 1.0f);
    d().pointerMove(c.x, c.y - 5000, 0);
    frame();
    d().pointerUp(c.x, c.y - 5000, 0);
    frame();
    EXPECT_FLOAT_EQ(area->scrollPosition(), area->maxScroll());
    // A slide on the board does not scroll the rows.
    slide(nonWordPath());
    EXPECT_FLOAT_EQ(area->scrollPosition(), area->maxScroll());
    // A word found brings its row, the first at the top, back into view.
    ASSERT_EQ(script()->play()->play(Globals.words.front()), board::Verdict::New);
    EXPECT_LT(area->scrollPosition(), 40.0f);
    EXPECT_TRUE(area->rows.front()->isRevealed());
}

TEST_F(ContestTest, FindingEveryWordEndsPlayEarlyWithItsBanner) {
    joinFromHome();
    for (const auto& w : Globals.words) {
        EXPECT_FALSE(script()->playEnded) << w;
        ASSERT_EQ(script()->play()->play(w), board::Verdict::New) << w;
    }
    EXPECT_TRUE(script()->playEnded);
    EXPECT_TRUE(Globals.gameEnded);
    EXPECT_GT(script()->clock.playSeconds() - eng().time(), 20.0);  // long before the end
    EXPECT_EQ(textOf(script()->resultTitle), Globals.amazingAllTxt);
    run(4.5);  // after the keyword's banner
    const auto shown = banners();
    EXPECT_NE(std::find(shown.begin(), shown.end(), Globals.amazingAllTxt), shown.end());
    ASSERT_TRUE(settle());
    EXPECT_EQ(serverScoreOf(Globals.id), Globals.score);
}

TEST_F(ContestTest, APlayedCycleEndsRanksTwoPlayersAndLeadsToTheNext) {
    joinFromHome();
    const std::string word = traceableWord(3);
    trace(word);
    ASSERT_TRUE(settle());
    // The rival scores less than the player.
    std::string rivalWord;
    for (const auto& w : Globals.words)
        if (w != word && BoardModel::wordPoints(w) < Globals.score) rivalWord = w;
    ASSERT_FALSE(rivalWord.empty());
    ASSERT_EQ(
        post("/score_submit", {{"_id", kRivalId}, {"playername", "Rival"}, {"words", rivalWord}})
            .status,
        200);

    // The play phase runs out: no cell reacts any more, the result panel waits for scores.
    letterControllerScript* centre = cell(10);
    ASSERT_NE(centre, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return script()->playEnded; }, 45 * 30));
    EXPECT_TRUE(Globals.gameEnded);
    EXPECT_TRUE(script()->resultPanel->activeInHierarchy());
    EXPECT_FALSE(script()->playArea->activeInHierarchy());
    EXPECT_EQ(textOf(script()->resultLoading), Globals.loadingTxt);
    // Through the score phase the panel and the timer count down to the ranking, over the
    // board's word list.
    using Script = contest::gameSceneScript2020;
    auto timerText = [&] { return textOf(script()->timer->timerLabel); };
    EXPECT_NE(timerText(), "00:00");
    EXPECT_EQ(textOf(script()->resultCoins), Script::kRankingInTxt + timerText());
    EXPECT_TRUE(script()->wordListFrame->activeInHierarchy());
    EXPECT_NE(std::find(events().begin(), events().end(), "levelEnd"), events().end());
    centre->ProcessTouchBegin();
    EXPECT_TRUE(letterControllerScript::guessIdx.empty());

    // The rank phase: the ranking of both players, the player's own row marked.
    ASSERT_TRUE(pumpUntil([&] { return script()->rankShown; }, 10 * 30));
    settle();
    frame();
    ASSERT_EQ(Globals.gamerank.size(), 2u);
    EXPECT_EQ(script()->result.place, 1);
    auto* rankList = script()->rankList.get();
    ASSERT_NE(rankList, nullptr);
    EXPECT_EQ(rankList->itemCount(), 2);
    int marked = 0;
    for (int pos : rankList->livePositions()) {
        auto* row = rankList->rowAt(pos)->getComponentInChildren<listitemRankController>();
        ASSERT_NE(row, nullptr);
        if (row->playerid == Globals.id) {
            ++marked;
            EXPECT_EQ(row->item->sprite().name, row->bg_sprites[1].name);
        }
    }
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(textOf(script()->resultTitle), Globals.winner2Txt);
    EXPECT_EQ(textOf(script()->resultPlace), Globals.rankTxt + " 1");
    EXPECT_EQ(textOf(script()->resultScore), "Points: " + std::to_string(Globals.score));
    // Until the next cycle opens the timer and the next button count down to it.
    EXPECT_NE(timerText(), "00:00");
    EXPECT_EQ(eng().find("NextButton")->getComponentInChildren<engine::ui::Text>()->text(),
              std::string(Script::kNextTxt) + "\n" + Script::kNextInTxt + timerText());

    // The result is shared: mode, points, rank and the longest word found.
    engine::services::CallRecord::shared().clear();
    tapOn(eng().find("ShareButton"));
    const auto shares = engine::services::CallRecord::shared().callsTo("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].arguments.at(1),
              "I scored " + std::to_string(Globals.score) +
                  " points in a Lexitorn contest game, rank 1, longest word " +
                  longestOf(Globals.foundWords) + ". Play Lexitorn!");

    // The first place's coins: saved at once and sent to the server.
    const int before = Globals.coins - Globals.BONUS_COINS_1;
    EXPECT_EQ(textOf(script()->resultCoins), Globals.winCoinTxt);
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), Globals.coins);
    ASSERT_TRUE(settle());
    const auto coins = post("/coins", asPlayer());
    EXPECT_EQ(coins.json().value("coins", -1), Globals.coins);
    EXPECT_GE(before, 0);

    // The word list of the board, the found word ticked.
    auto* words = script()->wordList.get();
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->object().activeInHierarchy());
    EXPECT_EQ(words->itemCount(), static_cast<int>(Globals.words.size()));
    int ticked = 0;
    for (int pos : words->livePositions()) {
        auto* item = words->rowAt(pos)->getComponentInChildren<listwordController>();
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->word.get(), nullptr);
        const bool found = item->word->text() == word;
        ticked += found ? 1 : 0;
        EXPECT_EQ(item->tick->sprite().name, found ? item->okSprite.name : item->nokSprite.name)
            << item->word->text();
    }
    const auto live = words->livePositions();
    const int index = static_cast<int>(std::find(Globals.words.begin(), Globals.words.end(), word) -
                                       Globals.words.begin());
    EXPECT_EQ(ticked, std::count(live.begin(), live.end(), index));

    // The next contest: between cycles the countdown runs, then the new cycle's board.
    const std::vector<std::string> oldWords = Globals.words;
    tapOn(eng().find("NextButton"));
    ASSERT_TRUE(pumpUntil([&] { return openDialogWindow() != nullptr; }));
    EXPECT_TRUE(Globals.waiting);
    ASSERT_TRUE(pumpUntil(
        [&] {
            return eng().sceneName() == "Game2020" && script() && !script()->rankShown &&
                   Globals.score == 0;
        },
        20 * 30));
    frame();
    EXPECT_LT(cycleMs(), kPlayMs);
    EXPECT_FALSE(script()->playEnded);
    EXPECT_TRUE(Globals.foundWords.empty());
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(ContestTest, WordsFoundWhileTheServerIsDownAreSentWhenItIsBack) {
    joinFromHome();
    std::vector<std::string> picked;
    for (const auto& w : Globals.words)
        if (picked.size() < 3 && w != Globals.keyword && !pathOf(w).empty()) picked.push_back(w);
    ASSERT_EQ(picked.size(), 3u);

    // Down: the first word's post fails and is kept.
    stopServer();
    trace(picked[0]);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(script()->submitPending()) << script()->submitInFlight();
    // Back: the next word sends both.
    restartServer();
    run(0.5);
    trace(picked[1]);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(script()->submitPending());
    EXPECT_EQ(serverScoreOf(Globals.id),
              BoardModel::wordPoints(picked[0]) + BoardModel::wordPoints(picked[1]));

    // Down again for the third word, back before play ends: the end of play sends it.
    stopServer();
    run(0.5);
    trace(picked[2]);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(script()->submitPending());
    restartServer();
    ASSERT_TRUE(pumpUntil([&] { return script()->playEnded; }, 45 * 30));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(script()->submitPending());
    EXPECT_EQ(serverScoreOf(Globals.id), Globals.score);
    EXPECT_EQ(Globals.score, BoardModel::wordPoints(picked[0]) + BoardModel::wordPoints(picked[1]) +
                                 BoardModel::wordPoints(picked[2]));
}

TEST_F(ContestTest, ARankingThatCannotBeHadLeavesTheLocalResultAndTheWayHome) {
    joinFromHome();
    const std::string word = traceableWord(3);
    trace(word);
    ASSERT_TRUE(pumpUntil([&] { return script()->playEnded; }, 45 * 30));
    settle();
    stopServer();
    ASSERT_TRUE(pumpUntil([&] { return script()->rankShown; }, 10 * 30));
    settle();
    EXPECT_FALSE(script()->result.place.has_value());
    EXPECT_EQ(textOf(script()->resultScore), "Points: " + std::to_string(Globals.score));
    EXPECT_EQ(textOf(script()->resultLoading), Globals.couldnotconnectTxt);
    EXPECT_FALSE(script()->rankFrame->activeInHierarchy());
    EXPECT_TRUE(script()->wordListFrame->activeInHierarchy());
    EXPECT_TRUE(Globals.gamerank.empty());
    tapOn(eng().find("HomeButton"));
    ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "StartNew"; }));
}

TEST_F(ContestTest, ABadBoardGoesHomeWithTheConnectionDialog) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"18 letters", [] { Globals.boardletters.pop_back(); }},
        {"no words", [] { Globals.words.clear(); }},
        {"negative time", [] { Globals.conquesttime = -5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useBoardOfA(30000, 1000, 1000);
        c.spoil();
        const int errors = log().errorCount();
        ASSERT_TRUE(d().loadScene("Game2020"));
        frame();
        frame();
        EXPECT_EQ(log().errorCount(), errors + 1);
        EXPECT_TRUE(Globals.gameEnded);
        dialogController* w = openDialogWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dialogController::str, Globals.connectionerrTxt);
        w->buttonClicked(0);
        ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "StartNew"; }));
    }
}

TEST_F(ContestTest, TheBackButtonAndKeyAskBeforeLeaving) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        joinFromHome();
        if (key) {
            d().keyDown(engine::Key::Escape);
            frame();
            d().keyUp(engine::Key::Escape);
        } else {
            tapOn(eng().find("backButton"));
        }
        frame();
        dialogController* w = openDialogWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dialogController::str, contest::gameSceneScript2020::kLeaveQuestion);
        // Staying keeps the contest going.
        w->buttonClicked(0);
        run(0.7);
        EXPECT_EQ(eng().sceneName(), "Game2020");
        EXPECT_FALSE(script()->playEnded);
        tapOn(eng().find("backButton"));
        frame();
        w = openDialogWindow();
        ASSERT_NE(w, nullptr);
        w->buttonClicked(1);
        ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "StartNew"; }));
    }
}

}  // namespace
}  // namespace game::testing
