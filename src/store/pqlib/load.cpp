// The libpq module, loaded when the first shared quote store is opened.
#include "module_record_pq.h"
#include "platform/module.h"
#include "store/pqapi.h"

namespace pricora {

namespace {

ModuleOnFirstUse<PqApi> pq_module(kPqModuleRecord, kPqEntry);

}  // namespace

const PqApi* GetPqApi() { return pq_module.Get(); }

std::string PqApiError() { return pq_module.Error(); }

}  // namespace pricora
