// The SQLite module, loaded when the first quote database is opened.
#include "platform/module.h"
#include "quotes/sqliteapi.h"

namespace pricora {

namespace {

ModuleOnFirstUse<SqliteApi> sqlite_module(kSqliteModule, kSqliteEntry);

}  // namespace

const SqliteApi* GetSqliteApi() { return sqlite_module.Get(); }

std::string SqliteApiError() { return sqlite_module.Error(); }

}  // namespace pricora
