/*
 * Turns the text of a store setting into a location and opens the quote store found there.
 * EffectiveStoreSetting settles which text counts, ParseStoreLocation judges it, and
 * OpenQuoteStore picks PostgreSQL or SQLite by the `shared` flag of the result. A refused text
 * gives no location, and its reason goes to `error` unless that is null.
 */
#include "store/storelocation.h"

#include <cstdlib>

#include "store/pgconnection.h"
#include "store/pgstore.h"
#include "store/sqlitestore.h"

namespace pricora {

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Text of blanks alone must return early: there is then no first or last character to cut between.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::optional<StoreLocation> ParseStoreLocation(const std::string& text, std::string* error,
                                                bool for_keeping) {
  const std::string value = Trimmed(text);
  if (value.empty() || value == "local") return StoreLocation{};
  if (!StartsWith(value, "postgresql://") && !StartsWith(value, "postgres://")) {
    if (error != nullptr) {
      *error = "\"" + value +
               "\" is no quote store: use \"local\" for this computer or a connection string "
               "such as postgresql://sales@db.example:5432/pricora";
    }
    return std::nullopt;
  }
  try {
    std::string unreadable;
    // An empty target means the string could not be read, and `unreadable` then holds the reason
    // for the message.
    if (PgTarget(value, &unreadable).empty()) {
      if (error != nullptr) *error = "the connection string cannot be read: " + unreadable;
      return std::nullopt;
    }
    if (for_keeping && PgHasPassword(value)) {
      if (error != nullptr) {
        *error = "the connection string holds a password, which Pricora does not keep: put it "
                 "in ~/.pgpass (or PGPASSWORD) and leave it out here";
      }
      return std::nullopt;
    }
  } catch (const std::exception& e) {
    // libpq's module cannot be loaded.
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
  return StoreLocation{true, value};
}

std::string EffectiveStoreSetting(const std::string& configured) {
  // A variable that is set but empty still wins over `configured`, and ParseStoreLocation reads it
  // as this computer.
  if (const char* variable = std::getenv(kQuoteStoreVariable)) return variable;
  return configured;
}

QuoteStore::Opened OpenQuoteStore(const StoreLocation& location, const std::string& sqlite_path,
                                  bool read_only) {
  if (location.shared) return PgQuoteStore::Open(location.uri);
  return read_only ? SqliteQuoteStore::OpenReadOnly(sqlite_path)
                   : SqliteQuoteStore::Open(sqlite_path);
}

}  // namespace pricora
