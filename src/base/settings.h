#pragma once
// Deployment settings: where the company's services live. The program takes one
// value of this type as an argument; CompiledInSettings() gives the build's defaults.
#include <map>
#include <string>
#include <vector>

namespace pricora {

struct DeploymentSettings {
  // Host of the price-list service, optionally with a port ("127.0.0.1:8443").
  // URLs use it whole; ICMP echo uses the host part.
  std::string PriceServiceHost;
  // A well-known public host that answers ICMP echo.
  std::string ReachabilityHost;
  // Plain-HTTP base URL of the TLS library archives, ending in "/data/ssl/".
  std::string TlsArchiveBaseUrl;
  // Expected SHA-256 (64 hex digits) of each library's archive, by library file name.
  std::map<std::string, std::string> TlsArchiveDigests;
  // TLS library files the HTTPS client needs, in lookup order.
  std::vector<std::string> TlsLibraryNames;
  // Host of the company's public web site.
  std::string CompanySiteHost;
  // CA bundle file for HTTPS; empty means the system's trust store.
  std::string CaBundle;
};

// The defaults compiled into this build (CMake cache variables).
DeploymentSettings CompiledInSettings();

// "host:port" -> "host"; "[::1]:8443" -> "::1"; a plain host comes back unchanged.
std::string HostPart(const std::string& host_with_port);

}  // namespace pricora
