/*
 * Looks up the record layouts of a catalogue list by its file key, taking them from the schema
 * constants.
 */
#include "pricing/schema.h"

#include <initializer_list>

namespace pricora {

std::vector<RecordKind> RecordKindsOf(const std::string& key) {
  const StravoSchema& stravo = kStravoSchema;
  if (key == PriceListKeys[kStravoList]) {
    return {stravo.server_size, stravo.storage_size, stravo.addon, stravo.integration};
  }
  for (const PlanSchema* plans : {&kWebNestSchema, &kNodeFarmSchema}) {
    // Each plan schema carries its list index, which leads to its key.
    if (key == PriceListKeys[static_cast<size_t>(plans->list)]) {
      return {plans->plan, plans->support};
    }
  }
  return {};
}

}  // namespace pricora
