// The table the SQLite module hands out: its one exported symbol, of the type
// the loader calls it through (LoadModuleTable), as the adapters' entry is.
#include "store/sqliteapi.h"

// Fills the table once, on the first call, and returns the same address from then on; C++ makes
// that first initialisation thread-safe. C linkage keeps the symbol's name exactly as kSqliteEntry
// spells it. The caller casts the untyped pointer back to SqliteApi.
extern "C" __attribute__((visibility("default"))) const void* pricora_sqlite_api() {
  static const pricora::SqliteApi table = [] {
    pricora::SqliteApi t;
    t.size = sizeof(pricora::SqliteApi);
    // A function added to SqliteApi needs its own assignment in this list. Without one the member
    // keeps its nullptr default, which still compiles but crashes at the first call through it.
    t.open_v2 = &sqlite3_open_v2;
    t.close = &sqlite3_close;
    t.close_v2 = &sqlite3_close_v2;
    t.extended_result_codes = &sqlite3_extended_result_codes;
    t.busy_timeout = &sqlite3_busy_timeout;
    t.exec = &sqlite3_exec;
    t.errcode = &sqlite3_errcode;
    t.errmsg = &sqlite3_errmsg;
    t.errstr = &sqlite3_errstr;
    t.system_errno = &sqlite3_system_errno;
    t.db_readonly = &sqlite3_db_readonly;
    t.changes = &sqlite3_changes;
    t.last_insert_rowid = &sqlite3_last_insert_rowid;
    t.create_function_v2 = &sqlite3_create_function_v2;
    t.prepare_v2 = &sqlite3_prepare_v2;
    t.finalize = &sqlite3_finalize;
    t.step = &sqlite3_step;
    t.reset = &sqlite3_reset;
    t.clear_bindings = &sqlite3_clear_bindings;
    t.bind_int64 = &sqlite3_bind_int64;
    t.bind_double = &sqlite3_bind_double;
    t.bind_text = &sqlite3_bind_text;
    t.bind_null = &sqlite3_bind_null;
    t.column_type = &sqlite3_column_type;
    t.column_int64 = &sqlite3_column_int64;
    t.column_double = &sqlite3_column_double;
    t.column_text = &sqlite3_column_text;
    t.column_bytes = &sqlite3_column_bytes;
    t.value_text = &sqlite3_value_text;
    t.value_bytes = &sqlite3_value_bytes;
    t.result_text = &sqlite3_result_text;
    t.result_null = &sqlite3_result_null;
    return t;
  }();
  return &table;
}
