/*
 * Cuts the clock's time into cycles of equal length, each with a play, a score and a rank phase,
 * and plays one board per cycle. momentAt() finds cycle and phase by arithmetic alone; join(),
 * submit() and gameRank() then call enter(), which loads that cycle from the store into current_.
 * A background thread closes cycles whose play has ended. mutex_ guards current_ and pool_,
 * closeMutex_ lets one closing run at a time, and closerMutex_ guards the thread's flags.
 * closeNow() takes mutex_ under closeMutex_, so code holding mutex_ must not call it.
 */
#include "server/http/Contest.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "engine/core/Log.h"
#include "server/store/NoWait.h"

namespace server::http {
namespace {

// The contest's state for an exchange. On a thread that must not wait (store/NoWait.h) only
// when it is free at once: a store thread may hold it while its write waits for the store,
// and a network thread waiting behind it would hold up every connection of its loop.
std::unique_lock<std::mutex> lockState(std::mutex& m) {
    if (store::NoWaitScope::current() == nullptr) return std::unique_lock(m);
    std::unique_lock lock(m, std::try_to_lock);
    if (!lock.owns_lock()) throw store::WouldWait();
    return lock;
}

std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Rounds down where C++ rounds toward zero: -1 / 160000 is 0, but floorDiv gives -1. momentAt()
// needs that for a clock before its zero, or elapsedMs would be negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int toInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::string upperWord(std::string_view raw) {
    // Spaces around a word are ignored; anything but letters makes it no word of a board.
    std::size_t b = 0, e = raw.size();
    while (b < e && raw[b] == ' ') ++b;
    while (e > b && raw[e - 1] == ' ') --e;
    std::string w(raw.substr(b, e - b));
    for (char& c : w) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return {};
    }
    return w;
}

}  // namespace

// Counts from the start of 1970 in UTC, so server processes with the same phase times and the same
// system time agree on where cycles begin.
std::int64_t systemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The stream is mixed before it meets the seed: by plain xor, seed 3 with stream 1 and seed 0 with
// stream 2 would both give 2. The last mixing keeps neighbouring values of `n` from giving similar
// seeds.
std::uint64_t deriveSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t n) {
    return splitmix(splitmix(seed ^ splitmix(stream)) + n);
}

// The minimum of one second of play also keeps the cycle length above zero, by which momentAt()
// divides. The score and rank phases may be 0 and then do not occur.
bool validTimes(const ContestTimes& t) {
    return t.conquestMs >= 1000 && t.conquestMs <= kMaxPhaseMs && t.scoreMs >= 0 &&
           t.scoreMs <= kMaxPhaseMs && t.rankMs >= 0 && t.rankMs <= kMaxPhaseMs;
}

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Running:
            return "RUNNING";
        case Phase::Score:
            return "SCORE";
        case Phase::Rank:
            return "RANK";
    }
    return "RANK";
}

// Times that fail validTimes() are replaced as a set, not one by one. The pool has at least one
// board because poolBoard() takes a remainder by its size.
Contest::Contest(store::GameStore& store, const hex::BoardGenerator& generator, std::uint64_t seed,
                 ContestTimes times, int boardPool, Clock clock)
    : store_(store),
      generator_(generator),
      seed_(seed),
      times_(validTimes(times) ? times : ContestTimes{}),
      boardPool_(std::max(1, boardPool)),
      clock_(clock ? std::move(clock) : Clock(systemClockMs)) {
    closer_ = std::thread([this] { closerLoop(); });
}

// The flag is set under closerMutex_, so the thread cannot test it, miss the wake-up and sleep on.
// join() waits for a closing in progress, which still uses the members.
Contest::~Contest() {
    {
        std::lock_guard lock(closerMutex_);
        stopping_ = true;
    }
    closerWake_.notify_all();
    closer_.join();
}

// With 120000 ms of play, 20000 of score and a length of 160000, now = 450000 is cycle 2, begun at
// 320000, with 130000 elapsed: Score. A phase ends just before its limit, so at 120000 elapsed
// play is over.
Contest::Moment Contest::momentAt(std::int64_t now) const {
    const std::int64_t length = times_.lengthMs();
    Moment m;
    m.index = floorDiv(now, length);
    m.startMs = m.index * length;
    m.elapsedMs = now - m.startMs;
    if (m.elapsedMs < times_.conquestMs)
        m.phase = Phase::Running;
    else if (m.elapsedMs < times_.conquestMs + times_.scoreMs)
        m.phase = Phase::Score;
    else
        m.phase = Phase::Rank;
    return m;
}

// Needs mutex_ held. The cycle number picks a slot pseudo-randomly, so two cycles in a row may
// share a board. A slot's board is generated at its first use and kept, from a seed stream apart
// from the one that picks slots.
const hex::Board& Contest::poolBoard(std::int64_t cycleIndex) {
    const int slot = static_cast<int>(deriveSeed(seed_, 1, static_cast<std::uint64_t>(cycleIndex)) %
                                      static_cast<std::uint64_t>(boardPool_));
    auto it = pool_.find(slot);
    if (it == pool_.end()) {
        it = pool_
                 .emplace(slot, generator_.generate(
                                    hex::BoardKind::Contest,
                                    deriveSeed(seed_, 2, static_cast<std::uint64_t>(slot))))
                 .first;
    }
    return it->second;
}

std::optional<hex::Board> Contest::boardOf(const std::string& letters) {
    for (const auto& [slot, board] : pool_)
        if (board.letters() == letters) return board;
    return generator_.boardFromLetters(letters, hex::BoardKind::Contest);
}

// Takes the higher of the record for these letters and the cycle's best; on a tie the record's
// name stays. Nothing means the store failed, `has` false that there is no score yet. No state
// guarded by mutex_ is used, so join() can call it unlocked.
std::optional<Contest::Best> Contest::storedBest(std::int64_t cycleId, const std::string& letters) {
    const auto record = store_.boardRecord(letters);
    const auto best = store_.cycleBest(cycleId);
    if (record.status == store::Status::Failed || best.status == store::Status::Failed)
        return std::nullopt;
    Best out;
    for (const auto* r : {&record, &best}) {
        if (r->status == store::Status::Ok && (!out.has || r->value.score > out.score)) {
            out.has = true;
            out.score = r->value.score;
            out.name = r->value.nickname;
        }
    }
    return out;
}

// Moves only upwards, so an answer read from the store before a better local score came in cannot
// undo that score.
void Contest::raise(Current& c, const Best& best) {
    if (best.has && (!c.hasBest || best.score > c.bestScore)) {
        c.hasBest = true;
        c.bestScore = best.score;
        c.bestName = best.name;
    }
}

bool Contest::readBest(Current& c) {
    const auto best = storedBest(c.cycle.id, c.cycle.letters);
    if (!best) return false;
    raise(c, *best);
    return true;
}

// Needs mutex_ held. On true, current_ is the cycle of `m`; while the cycle stays the same this
// costs no store access. On false, current_ is left as it was, because the new one is built aside,
// and the next request tries again.
bool Contest::enter(const Moment& m) {
    if (current_ && current_->cycle.startMs == m.startMs) {
        if (m.phase != Phase::Running && !current_->cycle.finalized) closeDueCycles();
        return true;
    }
    const hex::Board& candidate = poolBoard(m.index);
    auto cycle = store_.cycle(m.startMs, times_.lengthMs(), times_.conquestMs, candidate.letters());
    if (!cycle) return false;
    std::optional<hex::Board> board;
    if (cycle->letters == candidate.letters())
        board = candidate;
    else
        board = boardOf(cycle->letters);  // stored by an earlier run with other settings
    if (!board) {
        engine::log::error("contest: cycle " + std::to_string(cycle->id) +
                           " has an unusable board");
        return false;
    }
    Current next;
    next.cycle = std::move(*cycle);
    next.board = std::move(*board);
    // `shown` is what a closing compares for "every word found"; `words` adds the extra words and
    // is what submit() accepts.
    next.shown.insert(next.board.words.begin(), next.board.words.end());
    next.words = next.shown;
    next.words.insert(next.board.extrawords.begin(), next.board.extrawords.end());
    if (!readBest(next)) return false;
    current_ = std::move(next);
    // A new cycle began: the previous one (and any a stopped server left open) is due.
    closeDueCycles();
    return true;
}

// Takes mutex_ itself, so the caller must not hold it. The set is returned as a copy, as enter()
// may replace current_ once the lock is gone.
std::unordered_set<std::string> Contest::shownWordsOf(std::int64_t cycleId,
                                                      const std::string& letters) {
    {
        std::lock_guard lock(mutex_);
        if (current_ && current_->cycle.id == cycleId) return current_->shown;
        for (const auto& [slot, board] : pool_)
            if (board.letters() == letters) return {board.words.begin(), board.words.end()};
    }
    // Generating changes nothing in the generator: no lock needed.
    const auto board = generator_.boardFromLetters(letters, hex::BoardKind::Contest);
    if (!board) return {};
    return {board->words.begin(), board->words.end()};
}

// Waits for a closing in progress. The observer runs with closeMutex_ held, so it must not call
// this or closeNow().
void Contest::observeCloses(std::function<void(double)> observer) {
    std::lock_guard closing(closeMutex_);
    onCycleClosed_ = std::move(observer);
}

// True when nothing due is left open. After a store failure closedThrough_ stays where it was, so
// the next look asks the store again; the other due cycles are still tried.
bool Contest::closeNow() {
    std::lock_guard closing(closeMutex_);
    const std::int64_t now = clock_();
    // The end of the last play phase at or before now: when the cycles up to it are closed,
    // nothing else can be due.
    const Moment m = momentAt(now);
    // With 120000 ms of play in 160000, now = 450000 gives 440000, which has passed; now = 330000
    // also gives 440000, still to come, so it steps back to 280000.
    std::int64_t lastEnd = m.startMs + times_.conquestMs;
    if (now < lastEnd) lastEnd -= times_.lengthMs();
    if (lastEnd <= closedThrough_) return true;
    const auto due = store_.cyclesToFinalize(now);
    if (!due) return false;
    bool ok = true;
    for (const auto& c : *due) {
        // "Every word found" asks for the shown words only; extra words found do not count.
        const auto shown = shownWordsOf(c.id, c.letters);
        const auto begun = std::chrono::steady_clock::now();
        const auto summary = store_.finalizeCycle(c.id, shown.size(), &shown);
        if (summary.status == store::Status::Ok && onCycleClosed_)
            onCycleClosed_(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
        if (summary.status == store::Status::Failed) {
            ok = false;
            continue;
        }
        {
            // mutex_ is taken just for the flag, not during the store's work, so requests can go
            // on meanwhile. By now current_ may be a later cycle, hence the test of the id.
            std::lock_guard lock(mutex_);
            if (current_ && current_->cycle.id == c.id) current_->cycle.finalized = true;
        }
        if (summary.status == store::Status::Ok) {
            engine::log::info("contest: cycle " + std::to_string(c.id) + " closed, " +
                              std::to_string(summary.value.players) + " players, best score " +
                              std::to_string(summary.value.winnerScore));
        }
    }
    if (ok) closedThrough_ = lastEnd;
    return ok;
}

// Only wakes the thread. enter() calls this with mutex_ held, and closeNow() locks mutex_ itself,
// so closing right here would deadlock.
void Contest::closeDueCycles() {
    {
        std::lock_guard lock(closerMutex_);
        closerAsked_ = true;
    }
    closerWake_.notify_one();
}

void Contest::closerLoop() {
    // Looks again when asked, at the next end of a play phase, and a few times a second in
    // between (a clock that is not the system's may jump).
    constexpr std::int64_t kLookMs = 250;
    std::unique_lock lock(closerMutex_);
    while (!stopping_) {
        // Cleared before the closing, not after: a request that arrives during it sets the flag
        // again and the wait below returns at once.
        closerAsked_ = false;
        // closeDueCycles() takes closerMutex_ under mutex_, and closeNow() needs mutex_; keeping
        // this lock across the call could deadlock.
        lock.unlock();
        closeNow();
        const std::int64_t now = clock_();
        const Moment m = momentAt(now);
        std::int64_t nextEnd = m.startMs + times_.conquestMs;
        if (now >= nextEnd) nextEnd += times_.lengthMs();
        const std::int64_t waitMs = std::clamp<std::int64_t>(nextEnd - now, 1, kLookMs);
        lock.lock();
        closerWake_.wait_for(lock, std::chrono::milliseconds(waitMs),
                             [this] { return stopping_ || closerAsked_; });
    }
}

void Contest::fillTimes(protocol::JoinResponse& r, const Moment& m) const {
    r.elapsedtime = toInt(m.elapsedMs);
    r.state = phaseName(m.phase);
    r.conquesttime = toInt(times_.conquestMs);
    r.scoretime = toInt(times_.scoreMs);
    r.ranktime = toInt(times_.rankMs);
    r.serverversion = kServerVersion;
}

// Locks twice, with a store read in between. Time may have moved on meanwhile, so the second part
// takes a new moment and enters again; the score read is used only if its cycle is still the
// current one.
std::optional<protocol::JoinResponse> Contest::join() {
    std::int64_t cycleId = 0;
    std::string letters;
    {
        const auto lock = lockState(mutex_);
        if (!enter(moment())) return std::nullopt;
        cycleId = current_->cycle.id;
        letters = current_->cycle.letters;
    }
    // Another server process on the same store may have seen a better score since. Read
    // outside the contest's state, which every join takes.
    const auto best = storedBest(cycleId, letters);
    if (!best) return std::nullopt;
    const auto lock = lockState(mutex_);
    const Moment m = moment();
    if (!enter(m)) return std::nullopt;
    if (current_->cycle.id == cycleId) raise(*current_, *best);
    const Current& c = *current_;
    Moment shown = m;
    // A closed cycle takes no more words; should the clock have been set back into its play
    // phase, it is shown as scoring rather than as a game without a board.
    if (shown.phase == Phase::Running && c.cycle.finalized) shown.phase = Phase::Score;
    protocol::JoinResponse r;
    fillTimes(r, shown);
    if (shown.phase == Phase::Running) {
        r.boardletters = c.board.boardletters;
        r.words = c.board.words;
        r.extrawords = c.board.extrawords;
        r.keywordpath.reserve(c.board.keywordpath.size());
        for (int id : c.board.keywordpath) r.keywordpath.push_back(std::to_string(id));
    }
    // -1 tells a board without a score from one whose best is 0.
    r.bestscore = c.hasBest ? toInt(c.bestScore) : -1;
    r.playername = c.hasBest ? c.bestName : std::string();
    return r;
}

// Needs neither lock nor store: it uses the clock and the times set at construction, so it answers
// even when the store fails.
protocol::StateResponse Contest::state() {
    const Moment m = moment();
    protocol::StateResponse r;
    r.conquesttime = toInt(times_.conquestMs);
    r.ranktime = toInt(times_.rankMs);
    r.scoretime = toInt(times_.scoreMs);
    r.elapsedtime = toInt(m.elapsedMs);
    r.state = phaseName(m.phase);
    r.serverversion = kServerVersion;
    return r;
}

// Holds mutex_ through the store write, so the current cycle cannot change between the check of
// the phase and the raising of the best score. The outcome keeps its default when the cycle cannot
// be entered, ensurePlayer fails or the store does.
Contest::Submitted Contest::submit(std::string_view playerId, const std::vector<std::string>& words,
                                   const std::function<bool()>& ensurePlayer) {
    std::lock_guard lock(mutex_);
    Submitted out;
    const Moment m = moment();
    out.answer.elapsedtime = toInt(m.elapsedMs);
    out.answer.state = phaseName(m.phase);
    if (!enter(m)) return out;
    Current& c = *current_;
    if (m.phase != Phase::Running || c.cycle.finalized) {
        out.outcome = SubmitOutcome::OutsidePlay;
        return out;
    }
    std::vector<store::ScoredWord> scored;
    std::unordered_set<std::string> seen;
    for (const auto& raw : words) {
        std::string w = upperWord(raw);
        // Counts a word once per request, whatever its case: "cat" and "CAT" are one. insert()
        // comes last, so `seen` holds only words of the board.
        if (w.empty() || !c.words.count(w) || !seen.insert(w).second) continue;
        const int points = hex::wordPoints(w);
        scored.push_back({std::move(w), points});
    }
    if (scored.empty()) {
        out.outcome = SubmitOutcome::Accepted;  // nothing to record
        return out;
    }
    // Called this late so that a post without one valid word does not trigger it.
    if (ensurePlayer && !ensurePlayer()) return out;
    const auto entry = store_.addContestWords(c.cycle.id, playerId, scored, c.board.keyword);
    if (entry.status == store::Status::NotFound) {
        out.outcome = SubmitOutcome::OutsidePlay;
        return out;
    }
    if (!entry) return out;
    out.outcome = SubmitOutcome::Accepted;
    out.added = entry.value.added;
    out.score = entry.value.score;
    out.answer.score = toInt(entry.value.score);
    // Words sent again add nothing and cannot change the best. The name is looked up only for a
    // new best; if that fails, the score still counts, with an empty name.
    if (entry.value.added > 0 && (!c.hasBest || entry.value.score > c.bestScore)) {
        const auto p = store_.player(playerId);
        c.hasBest = true;
        c.bestScore = entry.value.score;
        c.bestName = p ? p.value.nickname : std::string();
    }
    return out;
}

std::optional<protocol::GameRankResponse> Contest::gameRank(std::string_view playerId) {
    Moment m;
    std::int64_t cycleId = 0;
    {
        // Only the cycle is taken under the contest's state; its ranking is read after.
        const auto lock = lockState(mutex_);
        m = moment();
        if (!enter(m)) return std::nullopt;
        cycleId = current_->cycle.id;
    }
    const auto rows = store_.cycleRanking(cycleId, kMaxRankRows);
    if (!rows) return std::nullopt;
    protocol::GameRankResponse r;
    r.state = phaseName(m.phase);
    r.elapsedtime = toInt(m.elapsedMs);
    for (const auto& row : *rows) {
        protocol::PlayerRankResponse e;
        // Players get their own id in their own row and the public id in the others, so the
        // ranking gives away no other player's id.
        e._id = row.id == playerId ? row.id : row.publicId;
        e.playername = row.nickname;
        e.points = toInt(row.score);
        r.score.push_back(std::move(e));
    }
    // After play, what the winner found that this player did not; never while words can still
    // be played, so the answer gives no one the leader's words.
    if (m.phase != Phase::Running && !rows->empty() && rows->front().id != playerId) {
        const auto theirs = store_.contestWords(cycleId, rows->front().id);
        const auto mine = store_.contestWords(cycleId, playerId);
        if (!theirs || !mine) return std::nullopt;
        const std::unordered_set<std::string> found(mine->begin(), mine->end());
        std::vector<std::string> missed;
        for (const auto& w : *theirs)
            if (!found.count(w)) missed.push_back(w);
        if (!missed.empty()) r.missedwords = std::move(missed);
    }
    return r;
}

}  // namespace server::http
