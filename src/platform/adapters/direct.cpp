// The adapters linked into the program: no module is looked for.
#include "platform/adapters.h"

extern "C" const void* pricora_external_adapters();

namespace pricora {

const ExternalAdapters* GetExternalAdapters() {
  return static_cast<const ExternalAdapters*>(pricora_external_adapters());
}

std::string ExternalAdaptersError() { return ""; }

}  // namespace pricora
