// The adapters linked into the program: no module is looked for.
#include "platform/adapters.h"

extern "C" const pricora::ExternalAdapters* pricora_external_adapters();

namespace pricora {

const ExternalAdapters* GetExternalAdapters() { return pricora_external_adapters(); }

std::string ExternalAdaptersError() { return ""; }

}  // namespace pricora
