#include "platform/net/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pricora {

namespace {

namespace fs = std::filesystem;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

std::string ZipMessage(zip_t* archive) {
  const char* text = zip_strerror(archive);
  return text != nullptr ? text : "unknown error";
}

// The text of a libzip error code, as zip_open and zip_fclose report them.
std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// The Unix file mode an entry carries in its external attributes; 0 when the
// archive was made elsewhere. Throws when the attributes cannot be read.
mode_t UnixMode(zip_t* archive, zip_uint64_t index, const std::string& name) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
    throw ArchiveError("Cannot read archive entry " + name + ": " + ZipMessage(archive));
  }
  return system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
}

// Refuses names that could land outside the target folder, and links, which
// could point anywhere. Backslashes count as separators here because archives
// made on Windows use them, even though this side writes them as plain characters.
void CheckEntry(zip_t* archive, zip_uint64_t index, const std::string& name) {
  if (name.empty()) throw ArchiveError("Archive entry without a name");
  if (name.front() == '/' || name.front() == '\\' || (name.size() >= 2 && name[1] == ':')) {
    throw ArchiveError("Archive entry with an absolute name: " + name);
  }
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (std::string_view(name).substr(start, end - start) == "..") {
      throw ArchiveError("Archive entry outside the folder: " + name);
    }
    start = end + 1;
  }
  if ((UnixMode(archive, index, name) & S_IFMT) == S_IFLNK) {
    throw ArchiveError("Archive entry is a symbolic link: " + name);
  }
}

// Writes one entry to a temporary file next to its target and renames it into
// place, so a damaged entry never leaves a half-written file under the real name.
void ExtractFile(zip_t* archive, zip_uint64_t index, const std::string& name,
                 const fs::path& target) {
  // mkstemp makes the file private; extracted files are ordinary ones, and keep
  // their execute bits where the archive gives them.
  const mode_t mode = (UnixMode(archive, index, name) & 0111) != 0 ? 0755 : 0644;
  std::string temp_name = (target.parent_path() / ".extract-XXXXXX").string();
  int fd = mkstemp(temp_name.data());
  if (fd < 0) {
    throw ArchiveError("Cannot write " + target.string() + ": " + std::strerror(errno));
  }
  auto fail = [&](const std::string& why) {
    close(fd);
    unlink(temp_name.c_str());
    throw ArchiveError(why);
  };

  zip_file_t* entry = zip_fopen_index(archive, index, 0);
  if (entry == nullptr) fail("Cannot open archive entry " + name + ": " + ZipMessage(archive));
  char buffer[64 * 1024];
  for (;;) {
    // Reading each entry to its very end is what makes libzip check its CRC.
    zip_int64_t n = zip_fread(entry, buffer, sizeof buffer);
    if (n < 0) {
      std::string why = zip_file_strerror(entry);
      zip_fclose(entry);
      fail("Cannot read archive entry " + name + ": " + why);
    }
    if (n == 0) break;
    for (zip_int64_t done = 0; done < n;) {
      ssize_t written = write(fd, buffer + done, static_cast<size_t>(n - done));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        std::string why = std::strerror(errno);
        zip_fclose(entry);
        fail("Cannot write " + target.string() + ": " + why);
      }
      done += written;
    }
  }
  if (int error = zip_fclose(entry); error != 0) {
    fail("Cannot read archive entry " + name + ": " + ZipErrorText(error));
  }

  const bool closed = fchmod(fd, mode) == 0 && close(fd) == 0;
  if (!closed || std::rename(temp_name.c_str(), target.c_str()) != 0) {
    std::string why = std::strerror(errno);
    unlink(temp_name.c_str());
    throw ArchiveError("Cannot write " + target.string() + ": " + why);
  }
}

void MakeFolders(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw ArchiveError("Cannot create " + folder.string() + ": " + error.message());
}

}  // namespace

void ExtractArchive(const std::string& archive_path, const std::string& folder) {
  int error = 0;
  ArchivePtr archive(zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    throw ArchiveError("Cannot open archive " + archive_path + ": " + ZipErrorText(error));
  }
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) throw ArchiveError("Cannot read archive " + archive_path);

  // Every name is checked before the first byte is written: a refused archive
  // leaves the folder exactly as it was.
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) {
      throw ArchiveError("Cannot read archive " + archive_path + ": " + ZipMessage(archive.get()));
    }
    CheckEntry(archive.get(), static_cast<zip_uint64_t>(i), name);
    names.emplace_back(name);
  }

  const fs::path base(folder.empty() ? std::string(".") : folder);
  MakeFolders(base);
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    fs::path target = base / name;
    if (name.back() == '/') {
      MakeFolders(target);
      continue;
    }
    MakeFolders(target.parent_path());
    ExtractFile(archive.get(), static_cast<zip_uint64_t>(i), name, target);
  }
}

}  // namespace pricora
