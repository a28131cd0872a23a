#pragma once
// Where the quotes are: on this computer (the quotes database in the data
// folder) or on a sales team's shared server, named by a libpq connection
// string in URI form. The choice is the Settings window's "Quote store"
// (key `store` of the group [quotes]); the environment variable
// PRICORA_QUOTE_STORE, when set, overrides it, and pricora-cli's --store
// overrides both. An empty value or "local" is this computer.
#include <optional>
#include <string>

#include "store/quotestore.h"

namespace pricora {

inline constexpr char kQuoteStoreVariable[] = "PRICORA_QUOTE_STORE";

struct StoreLocation {
  bool shared = false;
  std::string uri;  // the connection string, when shared
  bool operator==(const StoreLocation&) const = default;
};

// The location a setting names, or why it names none: "postgresql://…" or
// "postgres://…" is a shared server, "" or "local" this computer. A
// connection string with a password is refused when `for_keeping` (it would
// be kept in the clear): libpq's ~/.pgpass or PGPASSWORD give passwords.
std::optional<StoreLocation> ParseStoreLocation(const std::string& text, std::string* error,
                                                bool for_keeping = false);

// The setting in force: PRICORA_QUOTE_STORE when set in the environment,
// else `configured`.
std::string EffectiveStoreSetting(const std::string& configured);

// Opens the store at `location`: this computer's database at `sqlite_path`
// (read only when `read_only`: nothing made or migrated), or the shared
// server (which may wait for the server).
QuoteStore::Opened OpenQuoteStore(const StoreLocation& location, const std::string& sqlite_path,
                                  bool read_only = false);

}  // namespace pricora
