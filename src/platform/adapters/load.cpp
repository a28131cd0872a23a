// The adapters module, loaded on the first call.
#include "platform/adapters.h"
#include "platform/module.h"
#include "module_record_adapters.h"

namespace pricora {

namespace {

ModuleOnFirstUse<ExternalAdapters> adapters_module(kAdaptersModuleRecord, kExternalAdaptersEntry);

}  // namespace

const ExternalAdapters* GetExternalAdapters() { return adapters_module.Get(); }

std::string ExternalAdaptersError() { return adapters_module.Error(); }

}  // namespace pricora
