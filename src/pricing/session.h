#pragma once
// What the main window's session is: the price lists as loaded, the
// Dealerdesk price table with the reseller's edits, the VAT choice, the
// pricing in use and offline mode. The window changes it; the pages read it
// when they are built and when it tells them it changed, so no page keeps a
// copy of what it was given before it was built.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/textgrid.h"
#include "pricing/catalogue.h"
#include "pricing/vatmode.h"

namespace pricora {

class Session {
 public:
  enum class Change { kLists, kPriceTable, kVat, kPricing, kOffline };
  // Runs after every change, told which; listeners last as long as the session.
  using Listener = std::function<void(Change)>;

  Session();
  void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }

  // The lines of `service`'s price file as last read (none for Dealerdesk,
  // which is the price table). A list that a load did not find keeps its
  // lines, and is no longer Loaded: its page then offers nothing to choose.
  const std::vector<std::string>& Lines(Service service) const;
  bool Loaded(Service service) const;
  // What one load read: a list for each file that was there.
  struct ListsRead {
    std::optional<std::vector<std::string>> stravo, mailshift, webnest, nodefarm;
  };
  void SetLists(ListsRead read);

  // The Dealerdesk price table with the reseller's edits; the grid's titles
  // alone before a list is loaded.
  const TextGrid& PriceTable() const { return price_table_; }
  bool HasPrices() const { return price_table_.RowCount() > 1; }
  // A table read from the data folder replaces the one shown.
  void SetPriceTable(TextGrid table);
  // An edit the page's grid made: the session follows it, and nobody is
  // told (the grid already shows it).
  void EditPriceCell(int col, int row, std::string_view text) {
    price_table_.SetCell(col, row, text);
  }

  const VatChoice& Vat() const { return vat_; }
  void SetVat(const VatChoice& vat);

  // "Custom Pricing": the Dealerdesk list is the reseller's own.
  bool CustomPricing() const { return custom_pricing_; }
  void SetCustomPricing(bool custom);

  // The Offline Mode toggle: nothing goes out to the network.
  bool Offline() const { return offline_; }
  void SetOffline(bool offline);

 private:
  void Tell(Change change);
  static size_t Slot(Service service);

  std::array<std::vector<std::string>, kServiceCount> lines_;
  std::array<bool, kServiceCount> loaded_{};
  TextGrid price_table_;
  VatChoice vat_;
  bool custom_pricing_ = false;
  bool offline_ = false;
  std::vector<Listener> listeners_;
};

}  // namespace pricora
