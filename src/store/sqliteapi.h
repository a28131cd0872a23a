#pragma once
// The quote store's door to the SQLite library. SQLite lives in a module of
// its own that is loaded when the first quote database is opened: a start-up
// that opens no quote does not pay for mapping and relocating it. SqliteDb and
// the quote store are the ways in; nothing else calls this table.
//
// Two builds of the table exist, as for the network libraries: the module the
// program loads with dlopen (pricora_core), and the same table linked in
// directly (pricora_core_direct).
#include <sqlite3.h>

#include <cstddef>
#include <string>

namespace pricora {

struct SqliteApi {
  // sizeof(SqliteApi) of the build that made the table: a module from another
  // build is not used.
  std::size_t size = 0;
  decltype(&sqlite3_open_v2) open_v2 = nullptr;
  decltype(&sqlite3_close) close = nullptr;
  decltype(&sqlite3_close_v2) close_v2 = nullptr;
  decltype(&sqlite3_extended_result_codes) extended_result_codes = nullptr;
  decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
  decltype(&sqlite3_exec) exec = nullptr;
  decltype(&sqlite3_errcode) errcode = nullptr;
  decltype(&sqlite3_errmsg) errmsg = nullptr;
  decltype(&sqlite3_errstr) errstr = nullptr;
  decltype(&sqlite3_system_errno) system_errno = nullptr;
  decltype(&sqlite3_db_readonly) db_readonly = nullptr;
  decltype(&sqlite3_changes) changes = nullptr;
  decltype(&sqlite3_last_insert_rowid) last_insert_rowid = nullptr;
  decltype(&sqlite3_create_function_v2) create_function_v2 = nullptr;
  decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
  decltype(&sqlite3_finalize) finalize = nullptr;
  decltype(&sqlite3_step) step = nullptr;
  decltype(&sqlite3_reset) reset = nullptr;
  decltype(&sqlite3_clear_bindings) clear_bindings = nullptr;
  decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
  decltype(&sqlite3_bind_double) bind_double = nullptr;
  decltype(&sqlite3_bind_text) bind_text = nullptr;
  decltype(&sqlite3_bind_null) bind_null = nullptr;
  decltype(&sqlite3_column_type) column_type = nullptr;
  decltype(&sqlite3_column_int64) column_int64 = nullptr;
  decltype(&sqlite3_column_double) column_double = nullptr;
  decltype(&sqlite3_column_text) column_text = nullptr;
  decltype(&sqlite3_column_bytes) column_bytes = nullptr;
  decltype(&sqlite3_value_text) value_text = nullptr;
  decltype(&sqlite3_value_bytes) value_bytes = nullptr;
  decltype(&sqlite3_result_text) result_text = nullptr;
  decltype(&sqlite3_result_null) result_null = nullptr;
};

// The table, the module loaded on the first call (from any thread); nullptr
// when it cannot be loaded, the reason then in SqliteApiError().
const SqliteApi* GetSqliteApi();
std::string SqliteApiError();

// The module's file name and the one symbol it exports.
inline constexpr char kSqliteModule[] = "libpricora-sqlite.so";
inline constexpr char kSqliteEntry[] = "pricora_sqlite_api";

}  // namespace pricora
