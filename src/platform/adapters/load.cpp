// The adapters module, loaded on the first call.
#include "platform/adapters.h"
#include "platform/module.h"

namespace pricora {

namespace {

ModuleOnFirstUse<ExternalAdapters> adapters_module(kExternalAdaptersModule, kExternalAdaptersEntry);

}  // namespace

const ExternalAdapters* GetExternalAdapters() { return adapters_module.Get(); }

std::string ExternalAdaptersError() { return adapters_module.Error(); }

}  // namespace pricora
