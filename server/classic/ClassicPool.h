#pragma once
// Classic games made ahead of the players who will ask for them. Making a game (ten levels of
// racks laid out in grids, and its answer written) costs about 0.2 ms of a core, far more than
// answering a request, so background threads make them and a join takes one ready: its answer is
// written once, when it is made, and handed out as it stands.
//
// Every game has a number, and the game of a number is always the same (its seed is derived
// from the number), so a server's seed still gives the same games. Numbers are claimed from
// the store in blocks (ClaimBlock), which lets several server processes on one database hand
// out games without two getting the same number, and keeps the store's counter off the path
// of every join.
//
// The pool starts its threads at the first take(), so a server that nobody asks for a classic
// game makes none. When no game is ready, take() makes one on the calling thread, as if there
// were no pool. A full pool's threads sleep until takes have made room for a batch of games
// (an eighth of the pool), so a pool that is nearly full does not wake a thread per take.
// Memory is bounded twice: by the number of games and by the bytes of their answers (a
// server set to long games keeps fewer of them).
//
// Thread safety: take() and ready() may be called from any thread.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server::classic {

struct PreparedGame {
    std::int64_t number = 0;
    std::int64_t maxScore = 0;
    std::string body;  // the answer, as sent
};

class ClassicPool {
  public:
    static constexpr std::int64_t kBlock = 64;
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;

    // Makes the game of a number (nothing when it cannot, with its error line logged).
    using Prepare = std::function<std::optional<PreparedGame>(std::int64_t number)>;
    // The first number of a new block of kBlock numbers nobody else has (nothing on a store
    // failure).
    using ClaimBlock = std::function<std::optional<std::int64_t>()>;

    // Keeps up to `capacity` games ready (at least one) while their answers take fewer than
    // `maxBytes`, made by `threads` threads; 0 or fewer threads means defaultThreads().
    ClassicPool(Prepare prepare, ClaimBlock claim, std::size_t capacity, int threads,
                std::size_t maxBytes = kDefaultMaxBytes);
    // Stops the threads; games still in the pool are dropped (their numbers unused).
    ~ClassicPool();
    ClassicPool(const ClassicPool&) = delete;
    ClassicPool& operator=(const ClassicPool&) = delete;

    // The ready game of the lowest number, or one made now when none is ready; nothing when
    // no number can be claimed or the game cannot be made.
    std::optional<PreparedGame> take();
    // Games ready now.
    std::size_t ready() const;
    // Threads that make the games.
    int threads() const { return threadCount_; }

    // Half the machine's cores, at least one: the other half answers the requests.
    static int defaultThreads();

  private:
    // The next unused number, claiming a block when none is left (outside the lock).
    std::optional<std::int64_t> nextNumber(std::unique_lock<std::mutex>& lock);
    void fill();
    // Under the lock: no room for another game, and room for a batch of them (when the
    // sleeping threads are woken).
    bool full() const;
    bool roomForBatch() const;

    Prepare prepare_;
    ClaimBlock claim_;
    const std::size_t capacity_;
    const std::size_t maxBytes_;
    const std::size_t batch_;  // games a sleeping pool waits to have room for
    const int threadCount_;

    mutable std::mutex mutex_;
    std::condition_variable room_;      // makers wait here while the pool is full
    std::condition_variable claimed_;   // a block claim has ended
    std::size_t sleeping_ = 0;          // makers waiting for room
    std::deque<std::int64_t> numbers_;  // claimed, not yet made
    std::deque<PreparedGame> ready_;    // by number
    std::size_t readyBytes_ = 0;        // of the answers in ready_
    std::size_t making_ = 0;            // games being made by the threads
    bool claiming_ = false;             // a block is being claimed
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server::classic
