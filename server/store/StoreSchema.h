#pragma once
// The tables of the store (listed in GameStore.h), one text for both databases. Integer
// columns are BIGINT (SQLite gives them integer affinity); what differs is the cycle id
// (SQLite's row id, PostgreSQL's identity column) and the tables only one store needs.
#include <string>

#include "server/store/Sql.h"

namespace server::store {

using sql::Dialect;

// Statements that create whatever table or index is missing.
std::string storeSchema(Dialect dialect);

}  // namespace server::store
