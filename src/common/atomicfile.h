#pragma once
// Replacing a file so that it is never seen half-written: the new content goes
// into a temporary file beside it, which then takes the file's place in one step.
#include <optional>
#include <string>
#include <string_view>

namespace pricora {

// Writes `contents` as the file `path`. The temporary file is named
// ".<file name>.<random>.part" in the same folder, so it never takes the name
// of a price list or of another file of the program, and it is removed again
// when anything fails. Returns nothing on success, else the reason in words
// ("Permission denied", "Is a directory", "No space left on device"); the old
// file is then left exactly as it was.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace pricora
