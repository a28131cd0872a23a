// The SQLite module, loaded when the first quote database is opened.
#include "platform/module.h"
#include "module_record_sqlite.h"
#include "store/sqliteapi.h"

namespace pricora {

namespace {

ModuleOnFirstUse<SqliteApi> sqlite_module(kSqliteModuleRecord, kSqliteEntry);

}  // namespace

const SqliteApi* GetSqliteApi() { return sqlite_module.Get(); }

std::string SqliteApiError() { return sqlite_module.Error(); }

}  // namespace pricora
