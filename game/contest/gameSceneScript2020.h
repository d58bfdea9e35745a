#pragma once
// The scene script of the contest ("Game2020"): one cycle of the multiplayer contest, from
// the join to the game ranking.
//
// The scene arrives with the joined board and the cycle's times in Globals (the home screen
// or this scene's own "next contest" join checked and applied them). The script then
//   - plays: the countdown of the play phase, the board-play core (board::BoardPlay) judging
//     every trace, the points, coins and words left per length; banners for the keyword,
//     for passing the board's best score the first time and for finding every word;
//   - posts the words found so far with "/score_submit" after every new word; a post that
//     fails is kept, and sent again with the next word and once more in the last second of
//     play (and at its end); a score in the answer that differs from the local one is the
//     one shown;
//   - ends play when the countdown runs out or every word is found (Globals.gameEnded: the
//     cells take no more input) and shows the result panel with loadingTxt, the words found
//     and the board's word list; through the score phase the panel and the top bar's timer
//     count down to the ranking ("Ranking in 00:14");
//   - when the rank phase begins asks "/gamerank", fills Globals.gamerank and the ranking
//     list (the player's own row marked) and the result: place, score, words found out of
//     all, the keyword, winner2Txt for the first place, the board record; places 1 and 2
//     earn coins, saved at once and sent with "/update_coins". An answer that cannot be
//     read leaves the local score on the panel;
//   - then shows the board's word list with the found words ticked, and the "next contest"
//     (a new join, waiting in a countdown between cycles) and "home" buttons; until the
//     next cycle opens the timer and the next button count down to it ("Next contest" over
//     "in 00:42").
// The back button and the back key ask in a dialog whether to leave the contest.
//
// Bad state: a board that is not 19 letters, no words or negative times end the scene with
// one error line and the connection dialog, whose button goes home.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/net/WebRequests.h"
#include "game/contest/ContestClock.h"
#include "game/contest/ContestResult.h"
#include "game/net/Requests.h"

namespace engine::ui {
class Button;
class RecyclingListView;
class Text;
}  // namespace engine::ui

namespace game {
class REST2020;
class TimerController;
class WordRowsArea;
namespace board {
class BoardPlay;
}
}  // namespace game

namespace game::contest {

class gameSceneScript2020 : public engine::Component {
  public:
    // Bound by the scene.
    engine::Ref<engine::ui::Text> pointsTxt, coinsTxt, wordsFoundTxt, wordsLeftTxt;
    engine::Ref<TimerController> timer;  // the countdown label "timerGame"
    engine::Ref<WordRowsArea> wordArea;
    engine::Ref<engine::Object> playArea;  // the board, rows and controls of the play phase
    engine::Ref<engine::Object> hintButton, twistButton;
    // The result panel, hidden during play, and its parts.
    engine::Ref<engine::Object> resultPanel, rankFrame, wordListFrame;
    engine::Ref<engine::ui::Text> resultTitle, resultLoading, resultPlace, resultScore, resultWords,
        resultKeyword, resultRecord, resultCoins;
    // Under the ranking: the words the winner found that the player did not (from the answer).
    engine::Ref<engine::ui::Text> resultMissed;
    engine::Ref<engine::ui::RecyclingListView> rankList, wordList;
    engine::Ref<engine::ui::Button> nextButton, homeButton;
    // The countdown dialog of a "next contest" join between cycles (a TimerController on the
    // root, a dialogController on its "DialogWindow").
    engine::Template CountdownTemplate;

    // Set by the script.
    Requests requests;
    ContestClock clock;
    ContestResult result;
    bool playEnded = false;
    bool rankShown = false;
    int bannersShown = 0;  // banners shown so far in this game

    static constexpr const char* kLeaveQuestion = "Leave this contest?";
    static constexpr const char* kLeaveNote = "The words you found stay submitted.";
    static constexpr const char* kStayTxt = "Keep playing";
    static constexpr const char* kLeaveTxt = "Leave";
    static constexpr const char* kNextTxt = "Next contest";
    static constexpr const char* kRankingInTxt = "Ranking in ";
    static constexpr const char* kNextInTxt = "in ";
    static constexpr const char* kHomeTxt = "Home";

    // Engine-driven.
    void awake() override;
    void start() override;
    void update() override;

    // Controls.
    void onBackClick();
    void onNextClick();
    void onHomeClick();

    // The end of the play phase: the countdown ran out or every word was found.
    void endPlay();
    // The rank phase: asks the game ranking.
    void requestRanking();

    // The words found so far, joined for "/score_submit".
    std::string joinedWords() const;
    // The board's score as the player sees it (0 before the board has begun).
    int localScore() const;
    // Whether a post of the found words waits to be sent (it failed, or words came while one
    // was on its way).
    bool submitPending() const { return submitDirty_; }
    bool submitInFlight() const { return submitInFlight_; }

    board::BoardPlay* play() const { return play_.get(); }

  private:
    REST2020* rest();
    Requests::Callback bind(void (gameSceneScript2020::*handler)(engine::net::WebRequest&));

    bool stateIsPlayable() const;
    void failToHome(const std::string& why);
    void onWordAccepted(const std::string& word, bool keyword);
    void banner(const std::string& text);
    void refreshCounts();
    void showPoints(int points);
    void showCoins();

    // Score posts.
    void submitWords();
    void onSubmitComplete(engine::net::WebRequest& www);
    void onSubmitError(engine::net::WebRequest& www);

    // Ranking and result (gameSceneScript2020Results.cpp).
    void showResultPanel();
    // After play: what the phase shows and how long until the next one (the ranking, then
    // the next cycle), on the panel, the next button and the top bar's timer.
    void showPhase();
    // "Words: found / all", with the extra words found.
    std::string wordsLine() const;
    void onRankComplete(engine::net::WebRequest& www);
    void onRankError(engine::net::WebRequest& www);
    void showResult(const std::vector<RankInfo>& ranking, bool rankingRead);
    void awardCoins(int coins);
    void showWordList();

    // The next contest.
    void joinNext();
    void onJoinComplete(engine::net::WebRequest& www);
    void onJoinError(engine::net::WebRequest& www);
    void waitForNext(int seconds);

    engine::Ref<board::BoardPlay> play_;
    engine::Ref<engine::Object> leaveDialog_, countdown_;
    bool submitDirty_ = false, submitInFlight_ = false, leaving_ = false;
    int hintsSeen_ = 0;
    bool boardRecordShown_ = false;
    double bannerFreeAt_ = 0;   // game time when the last queued banner has gone
    double startedAt_ = 0;      // game time when the scene started (the clock's zero)
    int phaseLeft_ = -1;        // the whole seconds last shown by showPhase
    bool phaseRanked_ = false;  // whether the ranking was shown when showPhase last ran
    bool resultPanelShown_ = false;
};

}  // namespace game::contest
