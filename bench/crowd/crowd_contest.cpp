// A contest with a crowd: N simulated players play one contest cycle over HTTP against P
// lexitorn-server processes sharing one PostgreSQL database (a cluster of its own, as the
// tests run it: tests/server/http/PgCluster.h), everything on 127.0.0.1.
//
//   crowd_contest --players N [--processes P] [--play-seconds S] [--connections C]
//                 [--out FILE]
//
// Every player, as a phone would: "/registernewplayer" before the cycle, "/join" in the first
// seconds of the play phase (the board), then words found on that board posted to
// "/score_submit" every 4 to 10 s (one to three new words each time) until the play phase
// ends, then "/gamerank" (the cycle's ranking) in the first seconds of the score phase. Each
// player sends a "_secret" on every exchange from the first: 32 random hex characters of its
// own, or the one the registration answers with where the server issues it. Player k talks to
// server k mod P. The players are spread over C connections (C / P per server, 128 in all by
// default), each driven by a thread that plays its players' exchanges when they are due.
//
// Reports per exchange the count, errors (no answer, or a status other than 200), p50, p99
// and the most of the answer times, how late they were sent against their plan (p99 and
// the most: the client falling behind, as one connection waits for its answers), and the
// close time: from the end of the play phase until the cycle's row in the database reads
// closed. The figures also go to FILE as JSON lines. Bounded: one cycle of S s of play
// (default 30) plus the score phase, request timeouts of 30 s.
#include <httplib.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/server/http/PgCluster.h"
#include "tests/server/http/ServerProcess.h"

namespace {

using lexitorn::test::PgCluster;
using lexitorn::test::ServerProcess;
using Clock = std::chrono::system_clock;
using Ms = std::chrono::milliseconds;

constexpr int kScoreMs = 20000;
constexpr int kRankMs = 10000;
constexpr int kJoinSpreadMs = 3000;  // joins over the first 3 s of play
constexpr int kRankSpreadMs = 3000;  // rankings over the first 3 s of the score phase
constexpr int kLastPostBeforeEndMs = 1000;

std::int64_t nowMs() {
    return std::chrono::duration_cast<Ms>(Clock::now().time_since_epoch()).count();
}

enum Exchange { kRegister, kJoin, kPost, kRank, kExchanges };
const char* const kNames[kExchanges] = {"/registernewplayer", "/join", "/score_submit",
                                        "/gamerank"};

struct Player {
    std::string id, secret, name;
    std::vector<std::string> board;  // the board's words, from its join
    std::size_t nextWord = 0;
};

struct Event {
    std::int64_t atMs;
    int player;
    Exchange what;
    bool operator>(const Event& o) const { return atMs > o.atMs; }
};

struct Stats {
    std::vector<double> ms[kExchanges];
    std::int64_t errors[kExchanges] = {};
    std::vector<double> late[kExchanges];  // how long after its planned time each was sent
    void merge(const Stats& o) {
        for (int e = 0; e < kExchanges; ++e) {
            ms[e].insert(ms[e].end(), o.ms[e].begin(), o.ms[e].end());
            errors[e] += o.errors[e];
            late[e].insert(late[e].end(), o.late[e].begin(), o.late[e].end());
        }
    }
};

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

std::string hexSecret(std::mt19937_64& rng) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) s += kHex[rng() % 16];
    return s;
}

// A form body, every byte but letters and digits percent-encoded.
std::string form(std::initializer_list<std::pair<const char*, std::string>> fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string body;
    for (const auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        body += k;
        body += '=';
        for (unsigned char ch : v) {
            if (std::isalnum(ch)) {
                body += static_cast<char>(ch);
            } else {
                body += '%';
                body += kHex[ch >> 4];
                body += kHex[ch & 15];
            }
        }
    }
    return body;
}

// One connection's thread: plays the exchanges of its players when they are due.
class Driver {
  public:
    // Registrations spread over registerMs .. registerEndMs, the cycle's play phase
    // starting at startMs (the start of the cycle's join spread) and ending at playEndMs.
    Driver(int port, std::int64_t registerMs, std::int64_t registerEndMs, std::int64_t startMs,
           std::int64_t playEndMs, std::vector<Player>& players, std::vector<int> mine,
           unsigned seed)
        : http_("127.0.0.1", port),
          startMs_(startMs),
          playEndMs_(playEndMs),
          players_(players),
          rng_(seed) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
        http_.set_connection_timeout(std::chrono::seconds(10));
        http_.set_read_timeout(std::chrono::seconds(30));
        http_.set_write_timeout(std::chrono::seconds(10));
        const auto spread =
            static_cast<std::uint64_t>(std::max<std::int64_t>(1, registerEndMs - registerMs));
        for (int k : mine)
            queue_.push({registerMs + static_cast<std::int64_t>(rng_() % spread), k, kRegister});
    }

    void run() {
        while (!queue_.empty()) {
            const Event e = queue_.top();
            queue_.pop();
            const std::int64_t wait = e.atMs - nowMs();
            if (wait > 0) std::this_thread::sleep_for(Ms(wait));
            stats_.late[e.what].push_back(static_cast<double>(nowMs() - e.atMs));
            play(e);
        }
    }
    const Stats& stats() const { return stats_; }

  private:
    void play(const Event& e) {
        Player& p = players_[static_cast<std::size_t>(e.player)];
        std::string path = kNames[e.what], body;
        if (e.what == kRegister) {
            body = form({{"_id", p.id}, {"_secret", p.secret}, {"playername", p.name}});
        } else if (e.what == kJoin) {
            body = form({{"_id", p.id}, {"_secret", p.secret}, {"playername", p.name}});
        } else if (e.what == kPost) {
            std::string words;
            const std::size_t take = 1 + rng_() % 3;
            for (std::size_t i = 0; i < take && p.nextWord < p.board.size(); ++i)
                words += (words.empty() ? "" : ",") + p.board[p.nextWord++];
            body = form(
                {{"_id", p.id}, {"_secret", p.secret}, {"playername", p.name}, {"words", words}});
        } else {
            body = form({{"_id", p.id}, {"_secret", p.secret}});
        }
        const auto sent = std::chrono::steady_clock::now();
        const auto res = http_.Post(path, body, "application/x-www-form-urlencoded");
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                .count();
        stats_.ms[e.what].push_back(ms);
        const bool answered =
            res && (res->status == 200 || (e.what == kRegister && res->status == 201));
        if (!answered) {
            ++stats_.errors[e.what];
            if (e.what == kJoin) return;  // no board: this player plays no further
        }
        if (e.what == kRegister) {
            // A server that issues the secret answers it; one that takes the device's own
            // does not, and the player keeps it.
            if (answered) {
                const auto answer = nlohmann::json::parse(res->body, nullptr, false);
                if (answer.is_object() && answer.contains("secret") && answer["secret"].is_string())
                    p.secret = answer["secret"].get<std::string>();
            }
            queue_.push(
                {startMs_ + static_cast<std::int64_t>(rng_() % kJoinSpreadMs), e.player, kJoin});
        } else if (e.what == kJoin) {
            const auto answer = nlohmann::json::parse(res->body, nullptr, false);
            if (answer.is_object() && answer.contains("words"))
                for (const auto& w : answer["words"])
                    if (w.is_string()) p.board.push_back(w.get<std::string>());
            std::shuffle(p.board.begin(), p.board.end(), rng_);
            schedulePostOrRank(e.player, nowMs());
        } else if (e.what == kPost) {
            schedulePostOrRank(e.player, nowMs());
        }
    }

    // A human pace: the next words 4 to 10 s later while the play phase lasts and words are
    // left to find, else the ranking once the play phase is over.
    void schedulePostOrRank(int player, std::int64_t fromMs) {
        const Player& p = players_[static_cast<std::size_t>(player)];
        const std::int64_t next = fromMs + 4000 + static_cast<std::int64_t>(rng_() % 6000);
        if (p.nextWord < p.board.size() && next < playEndMs_ - kLastPostBeforeEndMs)
            queue_.push({next, player, kPost});
        else
            queue_.push({playEndMs_ + 200 + static_cast<std::int64_t>(rng_() % kRankSpreadMs),
                         player, kRank});
    }

    httplib::Client http_;
    std::int64_t startMs_, playEndMs_;
    std::vector<Player>& players_;
    std::mt19937 rng_;
    std::priority_queue<Event, std::vector<Event>, std::greater<>> queue_;
    Stats stats_;
};

// One number from the database, -1 when it cannot be read.
std::int64_t queryNumber(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::int64_t v = -1;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
        v = std::atoll(PQgetvalue(r, 0, 0));
    PQclear(r);
    return v;
}

int usage() {
    std::fprintf(stderr,
                 "usage: crowd_contest --players N [--processes P] [--play-seconds S] "
                 "[--connections C] [--out FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int players = 0, processes = 1, playSeconds = 30, connections = 128;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--players")
            players = std::atoi(v.c_str());
        else if (k == "--processes")
            processes = std::atoi(v.c_str());
        else if (k == "--play-seconds")
            playSeconds = std::atoi(v.c_str());
        else if (k == "--connections")
            connections = std::atoi(v.c_str());
        else if (k == "--out")
            out = v;
        else
            return usage();
    }
    if (argc % 2 == 0 || players <= 0 || processes <= 0 || playSeconds < 10 ||
        connections < processes)
        return usage();
    if (!PgCluster::shared().ok()) {
        std::fprintf(stderr, "crowd_contest: %s\n", PgCluster::shared().why().c_str());
        return 1;
    }
    const std::string store = PgCluster::shared().newSchema();
    const int playMs = playSeconds * 1000;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < processes; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(
            LEXITORN_SERVER_BINARY, "",
            std::vector<std::string>{
                "--store", store, "--store-connections", "8", "--threads",
                std::to_string(std::max(4, 32 / processes)), "--quiet",
                // The whole crowd comes from one address, as from
                // behind a proxy: no per-address limits.
                "--rate-limit", "0", "--new-players", "0", "--max-connections-per-address", "0",
                "--max-connections", "4096", "--conquest-time", std::to_string(playMs),
                "--score-time", std::to_string(kScoreMs), "--rank-time", std::to_string(kRankMs)}));
        if (servers.back()->port() <= 0) {
            std::fprintf(stderr, "crowd_contest: a server did not start: %s\n",
                         servers.back()->firstLine().c_str());
            return 1;
        }
    }

    // The cycles follow the clock (each starts at a multiple of its length): the crowd plays
    // the next one from its start.
    const std::int64_t length = playMs + kScoreMs + kRankMs;
    // Registration first, at about 1,000 players a second (5 s at least), ending 2 s before
    // that start.
    const std::int64_t registerMs = nowMs() + 1000;
    const std::int64_t registerEndMs = registerMs + std::max<std::int64_t>(5000, players);
    const std::int64_t startMs = ((registerEndMs + 2000) / length + 1) * length;
    const std::int64_t playEndMs = startMs + playMs;
    std::fprintf(stderr,
                 "crowd_contest: %d players, %d processes, %d connections; the cycle "
                 "starts in %.1f s\n",
                 players, processes, connections, static_cast<double>(startMs - nowMs()) / 1e3);

    std::mt19937_64 rng(20270102);
    std::vector<Player> crowd(static_cast<std::size_t>(players));
    for (int k = 0; k < players; ++k) {
        Player& p = crowd[static_cast<std::size_t>(k)];
        p.id = "2027" + std::to_string(1000000 + k);
        p.secret = hexSecret(rng);
        p.name = "crowd" + std::to_string(k);
    }
    // Player k goes to server k mod P, on one of that server's connections.
    const int perServer = connections / processes;
    std::vector<std::vector<int>> mine(static_cast<std::size_t>(perServer * processes));
    for (int k = 0; k < players; ++k)
        mine[static_cast<std::size_t>(k % processes + processes * ((k / processes) % perServer))]
            .push_back(k);
    std::vector<std::unique_ptr<Driver>> drivers;
    for (std::size_t c = 0; c < mine.size(); ++c)
        drivers.push_back(std::make_unique<Driver>(
            servers[c % static_cast<std::size_t>(processes)]->port(), registerMs,
            std::min(registerEndMs, startMs - 2000), startMs, playEndMs, crowd, std::move(mine[c]),
            static_cast<unsigned>(c) + 1));

    // The close: from the end of play until the cycle's row reads closed (polled every 5 ms
    // for at most the score phase).
    std::atomic<std::int64_t> closeMs{-1};
    std::thread watcher([&] {
        PGconn* c = PQconnectdb(store.c_str());
        std::this_thread::sleep_for(Ms(std::max<std::int64_t>(0, playEndMs - nowMs())));
        const std::string sql =
            "SELECT finalized FROM contest_cycles WHERE start_ms = " + std::to_string(startMs);
        while (nowMs() < playEndMs + kScoreMs) {
            if (queryNumber(c, sql) == 1) {
                closeMs = nowMs() - playEndMs;
                break;
            }
            std::this_thread::sleep_for(Ms(5));
        }
        PQfinish(c);
    });
    std::vector<std::thread> threads;
    for (auto& d : drivers) threads.emplace_back([&d] { d->run(); });
    for (auto& t : threads) t.join();
    watcher.join();

    Stats all;
    for (const auto& d : drivers) all.merge(d->stats());
    PGconn* c = PQconnectdb(store.c_str());
    const std::int64_t results = queryNumber(
        c,
        "SELECT count(*) FROM contest_results r JOIN contest_cycles y ON y.id = r.cycle_id "
        "WHERE y.start_ms = " +
            std::to_string(startMs));
    PQfinish(c);

    std::printf("crowd: %d players, %d processes, %zu connections, %d s of play\n", players,
                processes, drivers.size(), playSeconds);
    nlohmann::json line = {{"players", players},
                           {"processes", processes},
                           {"connections", drivers.size()},
                           {"play_seconds", playSeconds},
                           {"close_ms", closeMs.load()},
                           {"results", results}};
    for (int e = 0; e < kExchanges; ++e) {
        auto& v = all.ms[e];
        const double p50 = percentile(v, 0.5), p99 = percentile(v, 0.99);
        const double most = v.empty() ? 0 : v.back();
        const double lateP99 = percentile(all.late[e], 0.99);
        const double lateMost = all.late[e].empty() ? 0 : all.late[e].back();
        std::printf(
            "  %-18s %6zu sent, %4lld errors, p50 %7.2f ms, p99 %8.2f ms, most %8.2f ms; "
            "sent late by p99 %6.0f ms, most %6.0f ms\n",
            kNames[e], v.size(), static_cast<long long>(all.errors[e]), p50, p99, most, lateP99,
            lateMost);
        line[kNames[e]] = {{"count", v.size()},      {"errors", all.errors[e]},
                           {"p50_ms", p50},          {"p99_ms", p99},
                           {"max_ms", most},         {"late_p99_ms", lateP99},
                           {"late_max_ms", lateMost}};
    }
    std::printf("  close: %lld ms after the end of play%s; %lld players with a result\n",
                static_cast<long long>(closeMs.load()), closeMs < 0 ? " (not seen closed)" : "",
                static_cast<long long>(results));
    if (!out.empty()) std::ofstream(out, std::ios::app) << line.dump() << "\n";
    return 0;
}
