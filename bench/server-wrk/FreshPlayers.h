#pragma once
// Players for the server benchmarks, written straight into the SQLite store of a data folder
// (whose schema the store has made) in a few statements, where the store's own calls take a
// transaction per player: ids PREFIX0 .. PREFIX<count - 1>, each with a classic game issued
// and nothing recorded, so each one's first score is accepted. The classic game counter is
// moved past their games.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "server/store/GameStore.h"

namespace bench {

// Runs `statements` in order on the SQLite file of `dataDir`, stopping at the first that
// fails (after printing its error).
inline bool runOnStoreFile(const std::filesystem::path& dataDir,
                           std::initializer_list<std::string> statements) {
    sqlite3* db = nullptr;
    const auto file = dataDir / server::store::kDatabaseFileName;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    for (const std::string& sql : statements) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "store file: %s\n", error ? error : "failed");
            sqlite3_free(error);
            ok = false;
            break;
        }
    }
    sqlite3_close(db);
    return ok;
}

inline bool addFreshPlayers(const std::filesystem::path& dataDir, const std::string& prefix,
                            long count) {
    if (count <= 0) return true;
    const std::string n = std::to_string(count);
    const std::string series =
        "WITH RECURSIVE g(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM g WHERE n + 1 < " + n + ") ";
    const std::string games =
        "(SELECT coalesce((SELECT CAST(value AS INTEGER) FROM meta WHERE key = "
        "'classic_games'), 0))";
    return runOnStoreFile(
        dataDir,
        {"BEGIN",
         series + "INSERT INTO players(id, publicid, nickname) SELECT '" + prefix + "' || n, 'pub" +
             prefix + "' || n, 'gs_f' || n FROM g",
         series + "INSERT INTO classic_issued(player_id, game_number, max_score) SELECT '" +
             prefix + "' || n, " + games + " + 1 + n, 1000000 FROM g",
         "INSERT OR REPLACE INTO meta(key, value) VALUES('classic_games', CAST(" + games + " + " +
             n + " AS TEXT))",
         "COMMIT"});
}

}  // namespace bench
