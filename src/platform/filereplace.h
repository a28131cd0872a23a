#pragma once
// Replacing a file whole or not at all: the new content goes to a temporary
// file in the target's folder, which is then renamed over the target. Safe to
// call from any thread (the temporary names never repeat within the process).
#include <optional>
#include <string>

namespace pricora {

// Temporary files start with this and never end in ".csv", so no temporary
// name can be taken for a price list, "userdata.csv" or "custpricelist.csv".
inline constexpr char kTempFilePrefix[] = ".pricora-part-";

// Writes `data` as the whole content of `path` through a temporary file in
// the same folder renamed over it. On failure the old file (if any) is left
// exactly as it was, no temporary file remains, and the reason comes back in
// words ("Cannot write /x/y.csv: No space left on device"); std::nullopt on
// success. A folder at `path` is never replaced.
std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& data);

}  // namespace pricora
