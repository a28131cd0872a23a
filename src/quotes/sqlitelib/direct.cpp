// SQLite linked into the program: no module is looked for.
#include "quotes/sqliteapi.h"

extern "C" const pricora::SqliteApi* pricora_sqlite_api();

namespace pricora {

const SqliteApi* GetSqliteApi() { return pricora_sqlite_api(); }

std::string SqliteApiError() { return ""; }

}  // namespace pricora
