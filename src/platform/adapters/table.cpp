// The table the adapters module hands out: its one exported symbol.
#include "platform/adapters.h"
#include "platform/adapters/implementations.h"

extern "C" __attribute__((visibility("default"))) const pricora::ExternalAdapters*
pricora_external_adapters() {
  static const pricora::ExternalAdapters table = [] {
    pricora::ExternalAdapters t;
    t.size = sizeof(pricora::ExternalAdapters);
    t.http_open = &pricora::adapters::OpenHttpClient;
    t.http_close = &pricora::adapters::CloseHttpClient;
    t.http_get = &pricora::adapters::HttpClientGet;
    t.extract_archive = &pricora::adapters::ExtractZipArchive;
    t.sha256_hex = &pricora::adapters::Sha256Hex;
    t.sha256_file_hex = &pricora::adapters::Sha256FileHex;
    return t;
  }();
  return &table;
}
