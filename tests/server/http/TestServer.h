#pragma once
// A game server on 127.0.0.1 (a free port) with a temporary data folder and a clock the test
// sets by hand, plus a client that posts forms the way the game does.
//
// The store: SQLite in the data folder; with LEXITORN_TEST_STORE=postgresql in the
// environment, a schema of its own in the test program's PostgreSQL server (PgCluster.h),
// so the same tests check both stores (tests/server/http/CMakeLists.txt runs them twice).
// Without PostgreSQL installed, every test of such a run is skipped with the reason.
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/hex/HexBoard.h"
#include "server/http/GameServer.h"
#include "server/words/Dictionary.h"
#include "tests/server/http/PgCluster.h"

namespace lexitorn::test {

// Whether this run checks the PostgreSQL store.
inline bool testingPostgres() {
    const char* store = std::getenv("LEXITORN_TEST_STORE");
    return store != nullptr && std::string(store) == "postgresql";
}

// Skips every test of a PostgreSQL run when the server cannot run here.
class PostgresEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (!testingPostgres()) return;
        if (!PgCluster::shared().ok())
            GTEST_SKIP() << "PostgreSQL store not tested: " << PgCluster::shared().why();
    }
};
inline const bool kPostgresEnvironment =
    (::testing::AddGlobalTestEnvironment(new PostgresEnvironment), true);

// The scowl lists, loaded once per test program.
inline std::shared_ptr<const server::words::Dictionary> sharedDictionary() {
    static std::shared_ptr<const server::words::Dictionary> dict = [] {
        auto loaded = server::words::Dictionary::load();
        return loaded ? std::make_shared<const server::words::Dictionary>(std::move(*loaded))
                      : std::shared_ptr<const server::words::Dictionary>();
    }();
    return dict;
}

// Ends the test program with a failure when the scope it guards has not finished within
// `limit`. A store that lost its lock can leave a server thread spinning, and stopping that
// server would then wait for ever; this turns such a hang into a failure within seconds.
// Declare it before the server, so the server's shutdown is guarded too.
class Watchdog {
  public:
    Watchdog(std::chrono::seconds limit, std::string what)
        : thread_([this, limit, what = std::move(what)] {
              std::unique_lock lock(mutex_);
              if (done_.wait_for(lock, limit, [this] { return finished_; })) return;
              std::fprintf(stderr, "FAILED: %s did not finish within %lld s\n", what.c_str(),
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              std::_Exit(1);
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;  // last: starts once the members it reads exist
};

class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("lexitorn-srv-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct Reply {
    int status = 0;  // 0: no HTTP answer
    std::string body;
    nlohmann::json json() const {
        return nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    }
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// Form encoding as the game's request runner writes it.
inline std::string formEncode(const Fields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            for (unsigned char c : *part) {
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '*' || c == '-' || c == '.' || c == '_') {
                    out += static_cast<char>(c);
                } else if (c == ' ') {
                    out += '+';
                } else {
                    out += '%';
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                }
            }
            if (part == &name) out += '=';
        }
    }
    return out;
}

// The fields of a player as most exchanges take them.
inline Fields player(const std::string& id, const std::string& name) {
    return {{"_id", id}, {"playername", name}};
}

// Words as "/score_submit" takes them: joined by commas.
inline std::string joinWords(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ",") + w;
    return out;
}

// The contest points of words: the sum of their letter points.
inline int points(const std::vector<std::string>& words) {
    int sum = 0;
    for (const auto& w : words) sum += server::hex::wordPoints(w);
    return sum;
}

class TestServer {
  public:
    // The clock starts at the beginning of a contest cycle (a multiple of the cycle length).
    explicit TestServer(server::http::ServerOptions base = {}) : base_(std::move(base)) {
        base_.host = "127.0.0.1";
        base_.port = 0;
        if (testingPostgres()) {
            pgConnection_ = PgCluster::shared().newSchema();
            base_.storeUrl = pgConnection_;
            base_.storeConnections = 4;
        } else {
            base_.dataDir = folder_.path();
        }
        base_.logRequests = false;
        if (!base_.seed) base_.seed = 20240601;
        base_.threads = 8;
        base_.dictionary = sharedDictionary();
        base_.clock = [this] { return now_.load(); };
        now_ = base_.contest.lengthMs() * 1000000;
        startServer();
    }
    ~TestServer() { stopServer(); }

    bool ok() const { return server_ != nullptr; }

    void startServer() {
        std::string error;
        server_ = server::http::GameServer::create(base_, &error);
        ASSERT_TRUE(server_) << error;
        ASSERT_TRUE(server_->bind(&error)) << error;
        ASSERT_TRUE(server_->start());
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);  // no 40 ms wait between header and body writes
    }
    void stopServer() {
        client_.reset();
        if (server_) server_->stop();
        server_.reset();
    }
    void restart() {
        stopServer();
        startServer();
    }

    // Posts `fields` as the game does: with the player's secret added last as "_secret"
    // (unless the fields carry one of their own). Like the game, the client makes each id's
    // secret itself, before the id's first exchange.
    Reply post(const std::string& path, const Fields& fields) {
        Fields sent = fields;
        if (const std::string id = field(fields, "_id"); !id.empty() && !has(fields, "_secret"))
            sent.emplace_back("_secret", secretOf(id));
        return postExactly(path, sent);
    }
    // Posts exactly `fields`.
    Reply postExactly(const std::string& path, const Fields& fields) {
        return postRaw(path, formEncode(fields), "application/x-www-form-urlencoded");
    }
    // The secret this client sends for `id`: 32 random lower-case hex digits, made on first use.
    std::string secretOf(const std::string& id) {
        std::lock_guard lock(secretsMutex_);
        std::string& secret = secrets_[id];
        if (secret.empty()) {
            static constexpr char kHex[] = "0123456789abcdef";
            std::uniform_int_distribution<int> digit(0, 15);
            for (int i = 0; i < 32; ++i) secret += kHex[digit(random_)];
        }
        return secret;
    }
    Reply postRaw(const std::string& path, const std::string& body, const std::string& type) {
        auto res = client_->Post(path.c_str(), body, type.c_str());
        if (!res) return {};
        return {res->status, res->body};
    }
    Reply get(const std::string& path) {
        auto res = client_->Get(path.c_str());
        if (!res) return {};
        return {res->status, res->body};
    }

    // Whether the server's store holds player `id`, read from its file (the answers do not
    // tell an unknown id from a player who has nothing).
    bool storesPlayer(const std::string& id) const { return playerColumn(id, "id").has_value(); }
    // The stored secret digest of player `id`: nullopt for an unknown player, "" for none.
    std::optional<std::string> storedDigest(const std::string& id) const {
        return playerColumn(id, "coalesce(secret_digest, '')");
    }
    // Every text column of every player row, joined: to look for a secret in the clear.
    std::string everyPlayerValue() const {
        std::string out;
        query(
            "SELECT id || ' ' || publicid || ' ' || nickname || ' ' || "
            "coalesce(secret_digest, '') FROM players",
            {}, [&](const std::string& v) { out += v + "\n"; });
        return out;
    }

    // The contest clock.
    std::int64_t now() const { return now_; }
    void setNow(std::int64_t ms) { now_ = ms; }
    // Moves the clock. The contest's closer closes each cycle as its play phase ends; with
    // the clock moved by hand it is told at once, so what the test asks next sees the close.
    void advance(std::int64_t ms) {
        now_ += ms;
        if (server_) server_->api().contest().closeNow();
    }
    const server::http::ContestTimes& times() const { return base_.contest; }

    int port() const { return server_ ? server_->port() : 0; }
    server::http::GameServer& server() { return *server_; }
    const std::filesystem::path& dataDir() const { return folder_.path(); }
    // The PostgreSQL store's connection string; empty for SQLite.
    const std::string& pgConnection() const { return pgConnection_; }

  private:
    std::optional<std::string> playerColumn(const std::string& id,
                                            const std::string& column) const {
        std::optional<std::string> out;
        query("SELECT " + column + " FROM players WHERE id = ?", id,
              [&](const std::string& v) { out = v; });
        return out;
    }
    // Runs `sql` on a connection of its own (read-only for SQLite), with `param` bound to
    // its parameter (when it has one), and hands the first column of each row to `row`.
    template <class Row>
    void query(std::string sql, const std::string& param, Row&& row) const {
        if (!pgConnection_.empty()) {
            if (const auto q = sql.find('?'); q != std::string::npos) sql.replace(q, 1, "$1");
            PGconn* c = PQconnectdb(pgConnection_.c_str());
            const char* values[] = {param.c_str()};
            PGresult* r = PQexecParams(c, sql.c_str(), sql.find("$1") != std::string::npos, nullptr,
                                       values, nullptr, nullptr, 0);
            if (PQresultStatus(r) == PGRES_TUPLES_OK)
                for (int i = 0; i < PQntuples(r); ++i) row(std::string(PQgetvalue(r, i, 0)));
            PQclear(r);
            PQfinish(c);
            return;
        }
        sqlite3* db = nullptr;
        const std::string file = (folder_.path() / "lexitorn-server.sqlite").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                if (sqlite3_bind_parameter_count(st) > 0)
                    sqlite3_bind_text(st, 1, param.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const auto* text = sqlite3_column_text(st, 0);
                    row(text ? std::string(reinterpret_cast<const char*>(text)) : std::string());
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }

    static bool has(const Fields& fields, const std::string& name) {
        for (const auto& [n, v] : fields)
            if (n == name) return true;
        return false;
    }
    static std::string field(const Fields& fields, const std::string& name) {
        for (const auto& [n, v] : fields)
            if (n == name) return v;
        return {};
    }

    std::mutex secretsMutex_;
    std::map<std::string, std::string> secrets_;  // id -> the secret this client made
    std::mt19937_64 random_{std::random_device{}()};
    TempFolder folder_;
    std::string pgConnection_;
    server::http::ServerOptions base_;
    std::atomic<std::int64_t> now_{0};
    std::unique_ptr<server::http::GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace lexitorn::test
