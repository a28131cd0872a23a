#pragma once
// The code behind the external adapters' table: libcurl, libzip, OpenSSL.
// Built into the adapters module and into pricora_core_direct, never into
// pricora_core itself.
#include <optional>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "platform/http_get.h"

namespace pricora::adapters {

void* OpenHttpClient();
void CloseHttpClient(void* client);
HttpResponse HttpClientGet(void* client, const std::string& url, const HttpOptions& options);

std::optional<std::string> ExtractZipArchive(const std::string& archive_path,
                                             const std::string& folder,
                                             const ExtractLimits& limits);

std::string Sha256Hex(std::string_view data);
std::optional<std::string> Sha256FileHex(const std::string& path);

}  // namespace pricora::adapters
