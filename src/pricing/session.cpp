/*
 * Holds the state the pages share and announces changes to it. A setter stores the new value first
 * and then runs the listeners through Tell, so a listener that reads the session back finds the
 * change in place. The VAT, pricing and offline setters are silent when the value is unchanged.
 */
#include "pricing/session.h"

namespace pricora {

Session::Session() {
  // The Dealerdesk grid's own before anything is loaded: its titles alone.
  price_table_.fixed_cols = 1;
  price_table_.columns = {{"Title", 100}};
}

size_t Session::Slot(Service service) { return static_cast<size_t>(ServiceIndex(service)); }

const std::vector<std::string>& Session::Lines(Service service) const {
  return lines_[Slot(service)];
}

bool Session::Loaded(Service service) const { return loaded_[Slot(service)]; }

void Session::SetLists(ListsRead read) {
  auto keep = [this](Service service, std::optional<std::vector<std::string>>& lines) {
    if (lines) lines_[Slot(service)] = std::move(*lines);
    // A moved-from optional still has a value, so testing it after the move is sound.
    loaded_[Slot(service)] = lines.has_value();
  };
  keep(Service::kStravo, read.stravo);
  keep(Service::kMailshift, read.mailshift);
  keep(Service::kWebnest, read.webnest);
  keep(Service::kNodefarm, read.nodefarm);
  // Told once, after all four lists are stored, so no listener sees a half-updated set.
  Tell(Change::kLists);
}

void Session::SetPriceTable(TextGrid table) {
  price_table_ = std::move(table);
  Tell(Change::kPriceTable);
}

void Session::SetVat(const VatChoice& vat) {
  if (vat == vat_) return;
  vat_ = vat;
  Tell(Change::kVat);
}

void Session::SetCustomPricing(bool custom) {
  if (custom == custom_pricing_) return;
  custom_pricing_ = custom;
  Tell(Change::kPricing);
}

void Session::SetOffline(bool offline) {
  if (offline == offline_) return;
  offline_ = offline;
  Tell(Change::kOffline);
}

// Runs the listeners at once, in the order they were added.
void Session::Tell(Change change) {
  for (const Listener& listener : listeners_) listener(change);
}

}  // namespace pricora
