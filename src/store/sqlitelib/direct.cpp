// SQLite linked into the program: no module is looked for.
#include "store/sqliteapi.h"

extern "C" const void* pricora_sqlite_api();

namespace pricora {

const SqliteApi* GetSqliteApi() { return static_cast<const SqliteApi*>(pricora_sqlite_api()); }

std::string SqliteApiError() { return ""; }

}  // namespace pricora
