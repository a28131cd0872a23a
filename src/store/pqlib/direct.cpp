// libpq linked into the program: no module is looked for.
#include "store/pqapi.h"

extern "C" const void* pricora_pq_api();

namespace pricora {

const PqApi* GetPqApi() { return static_cast<const PqApi*>(pricora_pq_api()); }

std::string PqApiError() { return ""; }

}  // namespace pricora
