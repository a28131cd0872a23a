/*
 * Starts SQLite's quick_check on its own thread at construction and keeps the verdict in a shared
 * future, which Ended polls and Finding waits for.
 */
#include "store/integritycheck.h"

#include "store/sqlite.h"
#include "store/sqliteapi.h"
#include "store/storeerrors.h"

namespace pricora {

namespace {

std::optional<std::string> CheckWholeFile(const std::string& path) {
  try {
    SqliteDb db(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    // A save of another program holds the file only for moments.
    SqliteLibrary().busy_timeout(db.get(), 5000);
    if (db.QueryText("PRAGMA quick_check") != "ok") return "it is damaged";
  } catch (const SqliteError& e) {
    if (IsDamage(e)) return "it is damaged";
  }
  return std::nullopt;
}

}  // namespace

IntegrityCheck::IntegrityCheck(const std::string& path)
    : result_(std::async(std::launch::async, CheckWholeFile, path).share()) {}

// Waits without get(), so an exception stored by the check cannot leave the destructor.
IntegrityCheck::~IntegrityCheck() { result_.wait(); }

bool IntegrityCheck::Ended() const {
  return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Can be called repeatedly; an exception other than SqliteError comes out here.
std::optional<std::string> IntegrityCheck::Finding() const { return result_.get(); }

}  // namespace pricora
