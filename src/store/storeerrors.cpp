#include "store/storeerrors.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "store/sqlite.h"

namespace pricora {

namespace {

bool Writable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

// SQLite makes the log and the index beside a database with the database's
// own permissions: opened while it could not be written, it leaves them
// read-only, and once the database is writable again they still refuse
// every save (SQLite then makes the connection read-only, and may have
// replaced them by the time a save fails, so they are looked at on opening).
std::string ReadOnlyCause(const std::string& path) {
  if (path.empty() || !Writable(path)) return "it is read-only";
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && !Writable(folder)) {
    return "its folder " + folder + " is read-only, and the log beside it cannot be made";
  }
  return "it is read-only";
}

}  // namespace

std::string ReadOnlyFileBeside(const std::string& path) {
  if (!Writable(path)) return "";
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string beside = path + suffix;
    if (access(beside.c_str(), F_OK) == 0 && !Writable(beside)) {
      return "the file " + beside + " beside it is read-only; make it writable";
    }
  }
  return "";
}

std::string FailureReason(const std::exception& e, const std::string& path,
                          const std::string& read_only_beside) {
  const auto* sql = dynamic_cast<const SqliteError*>(&e);
  if (sql == nullptr) return e.what();
  switch (sql->code()) {
    case SQLITE_NOTADB:
      return "it is not a database, or it is damaged";
    case SQLITE_CORRUPT:
      return "it is damaged";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program keeps it busy; try again";
    case SQLITE_READONLY:
      return read_only_beside.empty() ? ReadOnlyCause(path) : read_only_beside;
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
      if (sql->system_errno() != 0) return std::strerror(sql->system_errno());
      break;
    default:
      break;
  }
  return sql->what();
}

bool IsDamage(const std::exception& e) {
  const auto* sql = dynamic_cast<const SqliteError*>(&e);
  return sql != nullptr && (sql->code() == SQLITE_NOTADB || sql->code() == SQLITE_CORRUPT);
}

bool IsReadOnly(const std::exception& e) {
  const auto* sql = dynamic_cast<const SqliteError*>(&e);
  return sql != nullptr && (sql->code() == SQLITE_READONLY || sql->code() == SQLITE_PERM);
}

}  // namespace pricora
