#pragma once
// Replacing a file whole or not at all: the new content goes to a temporary
// file in the target's folder, which is then renamed over the target. Safe to
// call from any thread (the temporary names never repeat within the process).
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pricora {

// Temporary files start with this and never end in ".csv", so no temporary
// name can be taken for a price list, "userdata.csv" or "custpricelist.csv".
inline constexpr char kTempFilePrefix[] = ".pricora-part-";

// Writes `data` as the whole content of `path` through a temporary file
// renamed over it. On failure the old file (if any) is left exactly as it
// was, no temporary file remains, and the reason comes back in words;
// std::nullopt on success. The user's file is respected:
// - a symbolic link stays a link: the file it leads to (through any chain of
//   links, relative ones read from the link's folder) is the one replaced,
//   through a temporary file in that file's folder; a link that leads nowhere
//   gets its file created there;
// - an existing file keeps its permission bits (a private file stays private);
// - an existing file whose permission bits let nobody write it is refused,
//   root included, who would otherwise pass every mode bit:
//   "Cannot write /x/userdata.csv: the file is write-protected", or for a link
//   "Cannot write /x/userdata.csv: /y/userdata.csv is write-protected";
// - a folder that does not let a file be made or renamed in it is named, even
//   when the file itself could be written; for root, a folder whose
//   permission bits let nobody write it counts as such:
//   "Cannot write /x/userdata.csv: the folder /x is not writable (Permission denied)";
// - a folder at `path` is never replaced ("...: Is a directory"); any other
//   fault gives the system's words ("...: No space left on device").
std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& data);

// Several files replaced together, each whole or not at all as by
// ReplaceFileContents, with one round of disk syncs for all of them: Add
// writes a file's new content to its temporary file at once, Commit makes
// every added file durable and only then renames each over its target. A
// name therefore never holds a new text that is not on disk yet. Whatever was
// added and not committed is removed when the object goes. One thread at a
// time.
class FileReplacements {
 public:
  FileReplacements();
  ~FileReplacements();
  FileReplacements(const FileReplacements&) = delete;
  FileReplacements& operator=(const FileReplacements&) = delete;

  // The refusals and faults of ReplaceFileContents that show before the
  // rename, in the same words; std::nullopt when the file was added.
  std::optional<std::string> Add(const std::string& path, const std::string& data);
  // One result per added file, in the order added: std::nullopt when it
  // replaced its target, else the reason in words (the old file then stays as
  // it was). `before_rename(i)` runs just before the i-th added file is
  // renamed into place (a caller that reads the text being replaced).
  std::vector<std::optional<std::string>> Commit(
      const std::function<void(std::size_t)>& before_rename = {});

 private:
  struct Staged;
  std::vector<Staged> staged_;
};

// Removes from `folder` what writers that were killed before they could clean
// up left behind: entries whose names start with kTempFilePrefix, that are
// regular files themselves (a link, a folder or a FIFO of that name stays),
// owned by this process's user, and last modified more than `min_age` ago, so
// that a temporary file another running copy of the program is writing right
// now is left alone. Nothing outside `folder` is looked at: no link is
// followed and no sub-folder entered. Returns how many files were removed; a
// folder that cannot be read, or a file that cannot be removed, is passed over
// (the next start tries again).
int RemoveStaleTempFiles(const std::string& folder,
                         std::chrono::seconds min_age = std::chrono::minutes(1));

}  // namespace pricora
