/*
 * Builds the default deployment settings from the build's macros, where lists are packed into
 * single strings parted by semicolons, and takes the host out of a host-with-port text.
 */
#include "base/settings.h"

#include "build_settings.h"

namespace pricora {

namespace {

std::vector<std::string> SplitAt(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      // Empty pieces are dropped, so "a;;b;" gives "a" and "b".
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

DeploymentSettings CompiledInSettings() {
  DeploymentSettings s;
  s.PriceServiceHost = PRICORA_PRICE_SERVICE_HOST;
  s.ReachabilityHost = PRICORA_REACHABILITY_HOST;
  s.TlsArchiveBaseUrl = PRICORA_TLS_ARCHIVE_BASE_URL;
  for (const std::string& pair : SplitAt(PRICORA_TLS_ARCHIVE_DIGESTS, ';')) {
    auto eq = pair.find('=');
    // Cut at the first "="; an entry without one is skipped.
    if (eq != std::string::npos) s.TlsArchiveDigests[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  s.TlsLibraryNames = SplitAt(PRICORA_TLS_LIBRARY_NAMES, ';');
  s.CompanySiteHost = PRICORA_COMPANY_SITE_HOST;
  s.CaBundle = PRICORA_CA_BUNDLE;
  return s;
}

std::string HostPart(const std::string& host_with_port) {
  const std::string& h = host_with_port;
  if (!h.empty() && h.front() == '[') {
    auto close = h.find(']');
    return close == std::string::npos ? h.substr(1) : h.substr(1, close - 1);
  }
  auto colon = h.find(':');
  if (colon != std::string::npos && h.find(':', colon + 1) == std::string::npos) {
    return h.substr(0, colon);
  }
  return h;
}

}  // namespace pricora
