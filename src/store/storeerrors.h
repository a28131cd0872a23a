#pragma once
// The quote store's failures in words a reseller understands.
#include <exception>
#include <string>

namespace pricora {

// Why the database at `path` failed: "it is damaged", "the disk is full", the
// system's reason, and for a database SQLite found read-only, which file is:
// `read_only_beside` when it names one, else the database or its folder.
std::string FailureReason(const std::exception& e, const std::string& path,
                          const std::string& read_only_beside = "");
// When the database at `path` can be written but its log ("-wal") or
// shared-memory index ("-shm"), left by a run without the right to write,
// cannot: the reason naming that file, for FailureReason. Else empty. Looked
// at before SQLite opens the database, which may replace them.
std::string ReadOnlyFileBeside(const std::string& path);
// Whether the failure says the file is damaged or no database.
bool IsDamage(const std::exception& e);
// Whether it says the file may not be written.
bool IsReadOnly(const std::exception& e);

}  // namespace pricora
