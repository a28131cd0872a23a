#pragma once
// Test support: ZIP archives built with libzip itself.
#include <zip.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pricora::test_support {

struct ZipEntry {
  std::string name;
  std::string data;  // ignored for folders (names ending in "/")
  std::optional<zip_uint32_t> unix_mode = std::nullopt;  // external attributes, when set
  zip_int32_t method = ZIP_CM_DEFLATE;
};

// Writes the entries, in order, as the archive `path`. Throws when libzip refuses.
inline void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (za == nullptr) throw std::runtime_error("cannot create " + path);
  for (const ZipEntry& e : entries) {
    zip_int64_t index;
    if (!e.name.empty() && e.name.back() == '/') {
      index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
      index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index >= 0) {
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), e.method, 0);
      } else if (src != nullptr) {
        zip_source_free(src);  // a source that was not added stays the caller's
      }
    }
    if (index < 0) {
      std::string why = zip_strerror(za);
      zip_discard(za);
      throw std::runtime_error("cannot add " + e.name + ": " + why);
    }
    if (e.unix_mode) {
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       *e.unix_mode << 16);
    }
  }
  if (zip_close(za) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace pricora::test_support
