#pragma once
// The program's doors to libcurl, libzip and OpenSSL's digests. They live in a
// module of their own that is loaded on first use: a start-up that makes no
// request, opens no archive and takes no digest does not pay for mapping and
// relocating those libraries and the thirty-odd they pull in. HttpGet,
// HttpClient, ExtractArchive, Sha256Hex and Sha256FileHex are the ways in;
// nothing else calls this table.
//
// Two builds of the table exist: the module the program loads with dlopen
// (pricora_core), and the same code linked in directly (pricora_core_direct,
// for programs that want no module beside them).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "platform/http_get.h"

namespace pricora {

struct ExternalAdapters {
  // sizeof(ExternalAdapters) of the build that made the table: a module from
  // another build is not used.
  std::size_t size = 0;
  // One HTTP client: nullptr when libcurl could not make one.
  void* (*http_open)() = nullptr;
  void (*http_close)(void* client) = nullptr;
  HttpResponse (*http_get)(void* client, const std::string& url,
                           const HttpOptions& options) = nullptr;
  // ExtractArchive's work: std::nullopt when done, else why not.
  std::optional<std::string> (*extract_archive)(const std::string& archive_path,
                                                const std::string& folder,
                                                const ExtractLimits& limits) = nullptr;
  std::string (*sha256_hex)(std::string_view data) = nullptr;
  std::optional<std::string> (*sha256_file_hex)(const std::string& path) = nullptr;
};

// The table, the module loaded on the first call (from any thread); nullptr
// when it cannot be loaded, the reason then in ExternalAdaptersError().
const ExternalAdapters* GetExternalAdapters();
std::string ExternalAdaptersError();

// The module's file name and the one symbol it exports.
inline constexpr char kExternalAdaptersModule[] = "libpricora-adapters.so";
inline constexpr char kExternalAdaptersEntry[] = "pricora_external_adapters";

}  // namespace pricora
