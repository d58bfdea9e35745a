// Contest cycles on a clock set by hand: phases, the shared board, the server's own scoring,
// rankings and the badge counters given when a cycle ends.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/Records.h"
#include "server/hex/BoardGenerator.h"
#include "server/hex/HexBoard.h"
#include "server/http/Contest.h"
#include "server/store/GameStore.h"
#include "tests/server/http/TestServer.h"
#include "tests/support/TempDir.h"

namespace {

using lexitorn::test::Fields;
using lexitorn::test::joinWords;
using lexitorn::test::player;
using lexitorn::test::points;
using lexitorn::test::Reply;
using lexitorn::test::TestServer;

// Speaks as player 1 and demands a 200 in every phase, so a test can call it at any time to look
// at the contest. The checks are EXPECT because googletest's ASSERT needs a function returning
// void; an unreadable body records a failure and yields a default response rather than
// dereferencing an empty result.
protocol::JoinResponse join(TestServer& s) {
    const Reply r = s.post("/join", player("1", "gs_join1a"));
    EXPECT_EQ(r.status, 200) << r.body;
    const auto read = protocol::JoinResponse::CreateFromJSON(r.body);
    EXPECT_TRUE(read) << r.body;
    return read ? *read : protocol::JoinResponse{};
}

Reply submit(TestServer& s, const std::string& id, const std::string& name,
             const std::string& words) {
    // The words travel as one comma-separated field, which lets a test slip in empty or malformed
    // entries. The status is left to the caller, since a refusal such as the 409 after play is an
    // expected result.
    return s.post("/score_submit", {{"_id", id}, {"playername", name}, {"words", words}});
}

// The asking id matters: the tests expect a player's real id on the asker's own row only. A 200 is
// demanded during play and after it alike.
protocol::GameRankResponse gameRank(TestServer& s, const std::string& id) {
    const Reply r = s.post("/gamerank", {{"_id", id}});
    EXPECT_EQ(r.status, 200) << r.body;
    const auto read = protocol::GameRankResponse::CreateFromJSON(r.body);
    EXPECT_TRUE(read) << r.body;
    return read ? *read : protocol::GameRankResponse{};
}

// Badge counters, points and rank are read back through this exchange, so it is how the tests see
// what a cycle's end gave a player. Only the body's readability is checked here.
protocol::ProfileResponse profile(TestServer& s, const std::string& id, const std::string& name) {
    const Reply r = s.post("/profile", {{"_id", id}, {"playername", name}, {"fbid", "notdefined"}});
    const auto read = protocol::ProfileResponse::CreateFromJSON(r.body);
    EXPECT_TRUE(read) << r.body;
    return read ? *read : protocol::ProfileResponse{};
}

// Path ids are decimal strings counted from 1 while boardletters is indexed from 0, hence the
// subtraction: id "1" reads boardletters[0]. An id past the board makes at() throw, and an empty
// path gives an empty keyword, which the caller has to rule out.
std::string keywordOf(const protocol::JoinResponse& j) {
    std::string k;
    for (const auto& id : j.keywordpath)
        k += j.boardletters.at(static_cast<std::size_t>(std::stoi(id) - 1));
    return k;
}

TEST(Contest, PhasesFollowTheClockAndEveryoneGetsTheSameBoard) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    // Offsets are added to this one reading, so the table needs the server's clock to begin
    // exactly at a cycle start; the first step checks that by expecting an elapsed time of 0.
    const std::int64_t start = s.now();
    struct Step {
        std::int64_t at;
        const char* state;
        std::int64_t elapsed;
        bool board;
    };
    // The steps sit on both sides of each phase edge. Play lasts 120000 ms, then 20000 for SCORE
    // and 20000 for RANK, so 119999 is the last millisecond of play, 140000 the first of RANK, and
    // 160000 starts the next cycle with elapsed time back at 0.
    const Step steps[] = {
        {0, "RUNNING", 0, true},           {59999, "RUNNING", 59999, true},
        {119999, "RUNNING", 119999, true}, {120000, "SCORE", 120000, false},
        {139999, "SCORE", 139999, false},  {140000, "RANK", 140000, false},
        {159999, "RANK", 159999, false},   {160000, "RUNNING", 0, true},
    };
    std::string firstBoard;
    for (const auto& step : steps) {
        s.setNow(start + step.at);
        const auto j = join(s);
        EXPECT_EQ(j.state, step.state) << step.at;
        EXPECT_EQ(j.elapsedtime, step.elapsed) << step.at;
        EXPECT_EQ(j.conquesttime, 120000);
        EXPECT_EQ(j.scoretime, 20000);
        EXPECT_EQ(j.ranktime, 20000);
        EXPECT_EQ(j.serverversion, 1);
        // Letters and words are handed out during play only; in SCORE and RANK both lists must be
        // empty.
        EXPECT_EQ(j.boardletters.empty(), !step.board) << step.at;
        EXPECT_EQ(j.words.empty(), !step.board) << step.at;
        // Nobody submits in this test, so -1 and an empty name stand for "no best score yet",
        // which a real score of 0 could not express.
        EXPECT_EQ(j.bestscore, -1);
        EXPECT_EQ(j.playername, "");
        std::string letters;
        for (const auto& l : j.boardletters) letters += l;
        // The step at 0 comes first, so firstBoard is set before any comparison. The step at
        // 160000 also has a board, but it belongs to a new cycle and may differ, so it is left out
        // of the comparison below.
        if (step.at == 0) firstBoard = letters;
        if (step.board && step.at < 120000) {
            EXPECT_EQ(letters, firstBoard) << step.at;
        }

        // Another player asks through a different exchange at the same clock reading, so the two
        // exchanges must agree on phase and elapsed time.
        const Reply st = s.post("/state", player("2", "gs_state1a"));
        const auto state = protocol::StateResponse::CreateFromJSON(st.body);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->state, step.state);
        EXPECT_EQ(state->elapsedtime, step.elapsed);
    }
    // A second player in the same cycle gets the same board.
    s.setNow(start + 160000 + 5000);
    const auto a = join(s);
    const Reply other = s.post("/join", player("3", "gs_other1a"));
    const auto b = protocol::JoinResponse::CreateFromJSON(other.body);
    ASSERT_TRUE(b);
    EXPECT_EQ(a.boardletters, b->boardletters);
    EXPECT_EQ(a.words, b->words);
}

TEST(Contest, ServerScoresBoardWordsOnceAndOnlyInThePlayPhase) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const auto j = join(s);
    // Three words are needed: two to be scored during play, and a third kept unsent until play is
    // over.
    ASSERT_GE(j.words.size(), 3u);
    const std::string w1 = j.words[0], w2 = j.words[1];
    std::string lower = w2;
    // Shifts a capital to its small letter by their distance in ASCII, so 'B' becomes 'b'. This
    // holds only while board words consist of the capitals A to Z.
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    // Repeats, a word not on the board, rubbish and a lower-case spelling.
    const Reply r =
        submit(s, "10", "gs_word1a", w1 + "," + w1 + ",QQQQ,," + lower + ",A'B;--, " + w1);
    // The list held seven entries: the first word three times (once after a space), an unknown
    // word, an empty entry, the second word in small letters and one with punctuation. Bad entries
    // are skipped and don't fail the whole request.
    EXPECT_EQ(r.status, 200) << r.body;
    const auto answer = protocol::ScoreSubmitResponse::CreateFromJSON(r.body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->state, "RUNNING");
    auto rank = gameRank(s, "10");
    ASSERT_EQ(rank.score.size(), 1u);
    // Each of the two words counts once. The small-letter spelling has to be recognised, or w2
    // would be missing from the total.
    EXPECT_EQ(rank.score[0].points, points({w1, w2}));
    EXPECT_EQ(rank.score[0]._id, "10");
    EXPECT_EQ(rank.score[0].playername, "gs_word1a");

    // Sending the same words again adds nothing; the best score shows in /join.
    EXPECT_EQ(submit(s, "10", "gs_word1a", w2 + "," + w1).status, 200);
    EXPECT_EQ(gameRank(s, "10").score[0].points, points({w1, w2}));
    // Asked as player 1, so the best score and its owner's name are shared with everyone, not just
    // with the player who made it.
    const auto after = join(s);
    EXPECT_EQ(after.bestscore, points({w1, w2}));
    EXPECT_EQ(after.playername, "gs_word1a");

    // After the play phase nothing more is taken.
    s.advance(120000);
    // This word is on the board and was not sent before, so only the phase can be the reason for
    // refusing it.
    const Reply late = submit(s, "10", "gs_word1a", j.words[2]);
    EXPECT_EQ(late.status, 409);
    // A refusal still carries a readable record, whose state tells the client which phase it has
    // run into.
    EXPECT_EQ(protocol::ScoreSubmitResponse::CreateFromJSON(late.body)->state, "SCORE");
    EXPECT_EQ(gameRank(s, "10").score[0].points, points({w1, w2}));
    const Reply lateNew = submit(s, "11", "gs_late1a", j.words[2]);
    EXPECT_EQ(lateNew.status, 409);
    EXPECT_EQ(gameRank(s, "10").score.size(), 1u);
    EXPECT_FALSE(s.storesPlayer("11"));  // nobody created
}

TEST(Contest, RankingBadgesAndBoardRecordsAtCycleEnd) {
    server::http::ServerOptions o;
    o.boardPool = 1;  // every cycle plays the same board
    TestServer s(o);
    ASSERT_TRUE(s.ok());
    const auto j = join(s);
    const std::string keyword = keywordOf(j);
    ASSERT_FALSE(keyword.empty());
    std::vector<std::string> others;
    // Keeps the keyword apart from the rest so the test can decide who sends it first; everything
    // else on the board goes into others.
    for (const auto& w : j.words)
        if (w != keyword) others.push_back(w);
    ASSERT_GE(others.size(), 4u);

    // Bob finds the keyword first; Ann finds every word; Cat one short word.
    ASSERT_EQ(submit(s, "b", "Bob", keyword).status, 200);
    // Ann's words go in two requests, with the keyword last and after Bob's. The order must stay:
    // the counter for the keyword goes to whoever found it first, while Ann's total still has to
    // cover both requests.
    ASSERT_EQ(submit(s, "a", "Ann", joinWords(others)).status, 200);
    ASSERT_EQ(submit(s, "a", "Ann", keyword).status, 200);
    ASSERT_EQ(submit(s, "c", "Cat", others.back()).status, 200);

    // Asked as Cat, so Cat's row must carry the id "c" while Ann's row must show something other
    // than "a".
    const auto live = gameRank(s, "c");
    ASSERT_EQ(live.score.size(), 3u);
    EXPECT_EQ(live.score[0].playername, "Ann");
    EXPECT_EQ(live.score[0].points, points(j.words));
    EXPECT_EQ(live.score[1].playername, "Bob");
    EXPECT_EQ(live.score[2].playername, "Cat");
    EXPECT_EQ(live.score[2]._id, "c");
    EXPECT_NE(live.score[0]._id, "a");
    EXPECT_EQ(live.state, "RUNNING");
    // Nothing is given before the play phase ends.
    EXPECT_EQ(profile(s, "a", "Ann").mastercount, 0);

    // Moves exactly to the end of play. The profiles are read straight away, without a wait, so
    // the results must be in place by the time they are answered.
    s.advance(120000);
    const auto ann = profile(s, "a", "Ann");
    const auto bob = profile(s, "b", "Bob");
    const auto cat = profile(s, "c", "Cat");
    EXPECT_EQ(ann.mastercount, 1);
    EXPECT_EQ(ann.legendcount, 1);
    // The board had no earlier result, so Ann's winning score is also its first record.
    EXPECT_EQ(ann.boardrecordcount, 1);
    EXPECT_EQ(ann.huntercount, 0);
    EXPECT_EQ(bob.huntercount, 1);
    // One sum stands in for three zero checks: finding the keyword first brings Bob his
    // huntercount and nothing else.
    EXPECT_EQ(bob.mastercount + bob.legendcount + bob.boardrecordcount, 0);
    EXPECT_EQ(cat.huntercount + cat.mastercount + cat.legendcount + cat.boardrecordcount, 0);
    EXPECT_EQ(ann.points, points(j.words));
    EXPECT_EQ(ann.playerrank, 1);
    EXPECT_EQ(cat.playerrank, 3);
    EXPECT_EQ(gameRank(s, "a").state, "SCORE");

    // Here Bob asks: the id is checked on his row, the second, and rank and points outside the
    // list must be his as well. The keyword was his only word.
    const Reply global = s.post("/globalrank", {{"_id", "b"}});
    const auto g = protocol::GlobalrankResponse::CreateFromJSON(global.body);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->score.size(), 3u);
    EXPECT_EQ(g->score[0].playername, "Ann");
    EXPECT_EQ(g->score[1]._id, "b");
    EXPECT_EQ(g->playerrank, 2);
    EXPECT_EQ(g->playerpoints, server::hex::wordPoints(keyword));

    // Next cycle, same board: its record is the score to beat. Cat wins with less than the
    // record: mastercount, but no board record.
    s.advance(40000);
    const auto next = join(s);
    EXPECT_EQ(next.state, "RUNNING");
    EXPECT_EQ(next.boardletters, j.boardletters);
    // Nobody has scored in this cycle yet, so the value comes from the board's stored record. On a
    // board without one it would be -1, as the phase test expects.
    EXPECT_EQ(next.bestscore, points(j.words));
    EXPECT_EQ(next.playername, "Ann");
    ASSERT_EQ(submit(s, "c", "Cat", others[0]).status, 200);
    // Ends the second play phase, in which Cat was the only one to submit.
    s.advance(120000);
    const auto cat2 = profile(s, "c", "Cat");
    EXPECT_EQ(cat2.mastercount, 1);
    EXPECT_EQ(cat2.boardrecordcount, 0);
    // Ann did not play the second cycle, so a 2 here would mean that the first cycle had been
    // rewarded again.
    EXPECT_EQ(profile(s, "a", "Ann").mastercount, 1);
    // Points add up over cycles: Cat's one word from the first and one from the second.
    EXPECT_EQ(cat2.points,
              server::hex::wordPoints(others.back()) + server::hex::wordPoints(others[0]));
}

TEST(Contest, ACycleNobodyAsksAboutAfterItsEndIsClosedAllTheSame) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const auto j = join(s);
    ASSERT_EQ(submit(s, "q", "Quin", j.words[0]).status, 200);
    // The next request comes two cycles later.
    s.advance(2 * s.times().lengthMs() + 1000);
    EXPECT_EQ(join(s).state, "RUNNING");
    EXPECT_TRUE(gameRank(s, "q").score.empty());  // a new cycle
    const auto q = profile(s, "q", "Quin");
    // The win belongs to the cycle Quin played, although no request came between its end and now.
    EXPECT_EQ(q.mastercount, 1);
    EXPECT_EQ(q.points, server::hex::wordPoints(j.words[0]));
}

TEST(Contest, RestartDuringACycleKeepsItsBoardAndResults) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const auto j = join(s);
    ASSERT_EQ(submit(s, "r", "Rex", j.words[0]).status, 200);
    // Board, words and scores must now come from the store, as nothing held in the old server's
    // memory is left.
    s.restart();
    const auto again = join(s);
    EXPECT_EQ(again.boardletters, j.boardletters);
    EXPECT_EQ(again.bestscore, server::hex::wordPoints(j.words[0]));
    // Sends a word counted before the restart along with a new one. The total below has each once,
    // so the check for repeats has to work from stored words.
    ASSERT_EQ(submit(s, "r", "Rex", j.words[0] + "," + j.words[1]).status, 200);
    EXPECT_EQ(gameRank(s, "r").score.at(0).points, points({j.words[0], j.words[1]}));
    // The cycle closes after the restart all the same.
    s.advance(130000);
    // The clock is now 130000 ms into the cycle, inside SCORE. Whether the close runs before this
    // restart or after it, the result must be exactly one win: not lost, and not given twice.
    s.restart();
    EXPECT_EQ(profile(s, "r", "Rex").mastercount, 1);
}

namespace closing {

// The store of a contest whose cycle closes take as long as the test wants: finalizeCycle
// waits at a gate (standing for a close of very many players) until the test opens it.
class HeldCloses final : public server::store::GameStore {
  public:
    // Takes over the real store, which the wrapper owns from here on and forwards to.
    explicit HeldCloses(std::unique_ptr<GameStore> store) : s_(std::move(store)) {}

    // Returns once a close has reached the gate. The flag is checked under the lock, so a close
    // that arrived before this call is noticed too; holding_ is never reset, so later calls return
    // at once. There is no time limit.
    void waitUntilAClose() {
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return holding_; });
    }
    // The gate stays open for good: closes that come later pass straight through, and a second
    // call changes nothing.
    void open() {
        std::lock_guard lock(m_);
        open_ = true;
        // One condition variable serves both directions, the test waiting for a close and closes
        // waiting for the gate, so all waiters are woken and each checks its own flag.
        changed_.notify_all();
    }

    using S = server::store::Status;
    using Sv = std::string_view;
    using I = std::int64_t;
    server::store::Found<server::store::CycleSummary> finalizeCycle(
        I cycleId, std::size_t words, const std::unordered_set<std::string>* shown) override {
        {
            // This block reports the close as held and then waits; the wait gives up m_, or open()
            // could never take it. The lock ends with the block, so the real close below runs
            // without it.
            std::unique_lock lock(m_);
            holding_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
        }
        return s_->finalizeCycle(cycleId, words, shown);
    }
    // From here on calls go straight through without touching m_, so a held close cannot block
    // them in this wrapper.
    server::store::Found<std::string> meta(Sv k) override { return s_->meta(k); }
    S setMeta(Sv k, Sv v) override { return s_->setMeta(k, v); }
    server::store::Found<std::string> keepMeta(Sv k, Sv v) override { return s_->keepMeta(k, v); }
    std::optional<I> nextCounter(Sv k) override { return s_->nextCounter(k); }
    // The default for digest is repeated because C++ picks default arguments by the static type of
    // the object, and the test calls this directly on a HeldCloses with two arguments.
    server::store::Created createPlayer(Sv id, Sv name, Sv digest = {}) override {
        return s_->createPlayer(id, name, digest);
    }
    server::store::Found<server::store::Player> player(Sv id) override { return s_->player(id); }
    S setNickname(Sv id, Sv n) override { return s_->setNickname(id, n); }
    S setCoins(Sv id, I c) override { return s_->setCoins(id, c); }
    server::store::Found<server::store::PlayerSecret> playerSecret(Sv id) override {
        return s_->playerSecret(id);
    }
    S setSecretDigest(Sv id, Sv d) override { return s_->setSecretDigest(id, d); }
    S confirmSecret(Sv id, Sv d) override { return s_->confirmSecret(id, d); }
    S issueClassicGame(Sv id, I n, I m) override { return s_->issueClassicGame(id, n, m); }
    server::store::Found<server::store::IssuedGame> lastClassicGame(Sv id) override {
        return s_->lastClassicGame(id);
    }
    server::store::ClassicSubmit submitClassicScore(Sv id, I score) override {
        return s_->submitClassicScore(id, score);
    }
    std::optional<std::vector<server::store::RankRow>> classicTop(int n) override {
        return s_->classicTop(n);
    }
    server::store::Found<server::store::Standing> classicStanding(Sv id) override {
        return s_->classicStanding(id);
    }
    std::optional<server::store::Cycle> cycle(I start, I length, I play, Sv letters) override {
        return s_->cycle(start, length, play, letters);
    }
    std::optional<std::vector<server::store::Cycle>> cyclesToFinalize(I now) override {
        return s_->cyclesToFinalize(now);
    }
    server::store::Found<server::store::ContestEntry> addContestWords(
        I c, Sv id, const std::vector<server::store::ScoredWord>& w, Sv keyword) override {
        return s_->addContestWords(c, id, w, keyword);
    }
    std::optional<std::vector<std::string>> contestWords(I c, Sv id) override {
        return s_->contestWords(c, id);
    }
    std::optional<std::vector<server::store::RankRow>> cycleRanking(I c, int n) override {
        return s_->cycleRanking(c, n);
    }
    server::store::Found<server::store::BoardRecord> cycleBest(I c) override {
        return s_->cycleBest(c);
    }
    server::store::Found<server::store::BoardRecord> boardRecord(Sv letters) override {
        return s_->boardRecord(letters);
    }
    std::optional<std::vector<server::store::RankRow>> contestTop(int n) override {
        return s_->contestTop(n);
    }
    server::store::Found<server::store::PlayerStatistics> statistics(Sv id, int recent) override {
        return s_->statistics(id, recent);
    }
    server::store::Found<server::store::Standing> contestStanding(Sv id) override {
        return s_->contestStanding(id);
    }

  private:
    std::unique_ptr<GameStore> s_;
    // Guards holding_ and open_ only; the wrapped store is called without it.
    std::mutex m_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool open_ = false;
};

// Closing a cycle is the closer's work: while a close runs (held at its gate), the contest's
// requests after the play phase are answered; the close then gives its badges once.
TEST(ContestClose, RequestsAreAnsweredWhileACycleIsBeingClosed) {
    // Declared first and so destroyed last: the directory has to outlive the store opened in it.
    test::TempDir dir;
    auto real = server::store::GameStore::open(dir.path());
    ASSERT_TRUE(real);
    HeldCloses store(std::move(real));
    const auto dictionary = lexitorn::test::sharedDictionary();
    ASSERT_TRUE(dictionary);
    const server::hex::BoardGenerator boards(*dictionary);
    const server::http::ContestTimes times;
    // Atomic because the contest reads the clock from the request threads while the test owns and
    // moves it. It is captured by reference, so it must also outlive the contest, which the order
    // of declaration ensures.
    std::atomic<std::int64_t> now{times.lengthMs() * 1000};
    server::http::Contest contest(store, boards, 7, times, 1, [&] { return now.load(); });

    const auto j = contest.join();
    ASSERT_TRUE(j && !j->words.empty());
    // The contest is used directly here, with no HTTP exchange to create the player, so the test
    // adds it to the store itself.
    ASSERT_EQ(store.createPlayer("w", "Win"), server::store::Created::Created);
    ASSERT_EQ(contest.submit("w", {j->words[0]}, {}).outcome,
              server::http::Contest::SubmitOutcome::Accepted);

    now += times.conquestMs;  // the play phase is over: the closer starts the close
    // This must hand the close to another thread: run on this one it would stop at the gate, which
    // only this thread opens. The wait that follows makes sure the close is under way before any
    // request is tried.
    contest.closeDueCycles();
    store.waitUntilAClose();
    // Each request on a thread of its own: one that waited for the close would still be
    // waiting when the test stops waiting for it.
    const std::vector<std::pair<const char*, std::function<bool()>>> requests = {
        {"join", [&] { return contest.join() && contest.join()->state == "SCORE"; }},
        {"game rank", [&] { return contest.gameRank("w")->score.size() == 1; }},
        {"submit",
         [&] {
             // The word was accepted during play, so the changed outcome comes from the phase.
             return contest.submit("w", {j->words[0]}, {}).outcome ==
                    server::http::Contest::SubmitOutcome::OutsidePlay;
         }},
    };
    for (const auto& [what, request] : requests) {
        // launch::async forces a real thread. A deferred task would not start until get(), and
        // wait_for would never report it ready.
        auto answered = std::async(std::launch::async, request);
        const bool ready = answered.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        // Without this, get() below and the destructor of the future, which waits for its task,
        // could block for good after a failure.
        if (!ready) store.open();  // so that the request and the close can end
        EXPECT_TRUE(ready) << what << " waited for the close";
        EXPECT_TRUE(answered.get()) << what;
    }
    // The real finalizeCycle has not been called yet, as the gate comes before it.
    EXPECT_EQ(store.player("w").value.mastercount, 0);  // not closed yet
    store.open();
    // The gate has to be open before this call, or it would wait for a close that cannot end. The
    // count of 1 afterwards shows that the closer and this call together gave the badge once.
    ASSERT_TRUE(contest.closeNow());  // waits for the closer's close to end
    EXPECT_EQ(store.player("w").value.mastercount, 1);
    EXPECT_EQ(store.contestStanding("w").value.points, server::hex::wordPoints(j->words[0]));
}

}  // namespace closing

}  // namespace
