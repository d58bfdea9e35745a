#pragma once
// The PostgreSQL store: one database that several server processes share, so none of them
// holds anything players share (made by GameStore::openPostgres).
//
// - Connections: a pool of a few libpq connections per process; an operation takes one for
//   as long as it runs and waits (at most kPoolWaitSeconds) when all are busy. A connection
//   that broke is reset the next time it is taken. Every wait is bounded: connecting gives
//   up after 5 s, a statement is cancelled after 5 s (unless the connection string sets a
//   statement_timeout of its own), and TCP keepalives notice a server that went away.
// - One transaction per operation (READ COMMITTED). Read-check-write sequences lock what
//   they check: the classic score check locks the player's issued game, a contest
//   submission the player's result (and the cycle, shared), closing a cycle locks the
//   cycle's row FOR UPDATE, so the first process to close it gives the badges and every
//   later one finds it finalized and gives nothing. A transaction that meets a deadlock, a
//   serialisation failure or a row another one inserted first is run again from its start
//   (a few times at most).
// - Statements are parameterised only ($1, $2, ...): no value is ever part of SQL text.
// - The schema is created by the first server that connects (under an advisory lock, so
//   servers started together do not race) and versioned in meta.schema_version
//   (kPgSchemaVersion); a database of a newer server is refused.
// - Classic submits that may count are written in batches by writer threads of the store's
//   own, one transaction per batch (SqlStore::submitThroughWriter); each is answered once its
//   batch has committed.
// - Ranks come from rank_buckets (BucketRanking.h), kept in the same transactions as the
//   scores.
// - The operations are SqlStore's; this class brings the connections, the schema and the
//   transactions.
#include <cstdint>
#include <memory>
#include <string>

#include "server/store/SqlStore.h"

namespace server::store {

// 1: the first schema; 2: coarse score buckets beside the fine ones (BucketRanking.h), made
// from the fine ones when an older database is opened.
inline constexpr int kPgSchemaVersion = 2;
inline constexpr double kPoolWaitSeconds = 5;

class PgPool;  // the connections (PgStore.cpp)

class PgStore final : public SqlStore {
  public:
    static std::unique_ptr<PgStore> open(const std::string& connection, int connections);
    ~PgStore() override;

    bool transact(sql::Access access, const char* what,
                  const std::function<void(sql::Tx&)>& work) override;
    // Through the store's batch writer (SqlStore::submitThroughWriter).
    ClassicSubmit submitClassicScore(std::string_view id, std::int64_t score) override;

  private:
    explicit PgStore(std::unique_ptr<PgPool> pool);
    bool createSchema();

    std::unique_ptr<PgPool> pool_;
};

}  // namespace server::store
