#pragma once
// The layout of the quotes database and the steps that bring a database of
// any earlier layout up to it.
#include <cstdint>

#include "store/sqlite.h"

namespace pricora {

// The layout this program writes, kept in the schema_version table (and, for
// the programs before that table, in PRAGMA user_version). A database of a
// higher number comes from a newer program and is never opened. The team's
// server keeps the same layout (pgschema.h).
inline constexpr int kQuoteSchemaVersion = 6;
// Why a database of a higher number is refused.
inline constexpr char kNewerSchemaReason[] = "it was written by a newer version of Pricora";
// PRAGMA application_id of a quotes database ("PrcQ"): tells it apart from
// any other SQLite file that could stand under its name.
inline constexpr int32_t kQuoteApplicationId = 0x50726351;

// Brings the database from layout `from` (0: a new, empty database) to
// kQuoteSchemaVersion and records both numbers. Runs inside the caller's
// transaction, so a database is migrated whole or not at all.
// Throws SqliteError or QuoteRowError.
// `to` below kQuoteSchemaVersion stops at that layout, as an older program
// left it (for the tests of the steps).
void MigrateQuoteSchema(SqliteDb& db, int from, int to = kQuoteSchemaVersion);

}  // namespace pricora
