#pragma once
// Reading a whole file of text from outside the program (price lists, the
// user's prices, the configuration file) with bounds: only a regular file, never
// blocking on a FIFO, never more than a limit, and the reason in words when it
// cannot be read.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pricora {

// Price files larger than this are refused: far above any real price list,
// and low enough that a damaged or endless file cannot stall the program.
inline constexpr size_t kMaxPriceFileBytes = 16 * 1024 * 1024;

// A price file (or userdata.csv) as read from disk.
struct PriceFileRead {
  enum class Status {
    kMissing,   // nothing of that name, or something that is no regular file (a
                // FIFO, a device): such a name counts as absent
    kRead,      // `text` holds the whole file, a leading UTF-8 byte-order mark
                // dropped (an editor that writes one must not hide the first
                // record or title behind it)
    kUnusable,  // there, but not readable as a price file: `problem` says why
  };
  Status status = Status::kMissing;
  std::string text;
  // "Cannot read <path>: <reason>", the reason in words: "Is a directory",
  // "Too many levels of symbolic links", "Permission denied", "larger than 16 MB"...
  std::string problem;
};
// Opens without blocking, so a FIFO cannot hang the caller, and reads at most
// kMaxPriceFileBytes.
PriceFileRead ReadPriceFile(const std::string& path);

// The text of ReadPriceFile when it could be read, else nothing.
std::optional<std::string> ReadTextFile(const std::string& path);
// The lines of a file (ReadTextFile, split by SplitLines), or nothing.
std::optional<std::vector<std::string>> ReadLineList(const std::string& path);

}  // namespace pricora
