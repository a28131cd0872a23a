// The public-address document: any text gives an address or "-1" and never
// throws, and an address written as a JSON string comes back as it was.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/fuzz_check.h"
#include "online/network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  // The document as the service might send it.
  const std::string address = pricora::PublicAddressFromJson(body);
  if (body.size() > 64 * 1024) FUZZ_CHECK(address == "-1");
  if (address != "-1")
    FUZZ_CHECK(body.find("publicip") != std::string::npos || body.find("\\u") != std::string::npos);

  // The text as the member's string value: read back exactly (bytes that are
  // no UTF-8 are replaced first, as a JSON writer must).
  const std::string value =
      nlohmann::json(body).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string expected = nlohmann::json::parse(value).get<std::string>();
  const std::string document = "{\"other\": [1, {\"publicip\": 0}], \"publicip\": " + value + "}";
  if (document.size() <= 64 * 1024) {
    FUZZ_CHECK(pricora::PublicAddressFromJson(document) == expected);
  }
  return 0;
}
