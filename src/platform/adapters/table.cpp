// The table the adapters module hands out: its one exported symbol. It has
// the type the loader calls it through (LoadModuleTable): calling a function
// through a pointer of another type is undefined, and clang's
// -fsanitize=function stops the fuzz build's programs on it.
#include "platform/adapters.h"
#include "platform/adapters/implementations.h"

extern "C" __attribute__((visibility("default"))) const void* pricora_external_adapters() {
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
