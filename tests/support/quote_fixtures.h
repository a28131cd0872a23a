#pragma once
// Test support: quotes with lines of every kind, for the store's tests and
// the benchmarks.
#include <string>

#include "quotes/quote.h"
#include "store/quotestore.h"

namespace pricora::test_quotes {

// A store's message, or `otherwise` when it did what was asked.
inline std::string Said(const StoreResult& result, const std::string& otherwise = "") {
  return result ? result->message : otherwise;
}

// A quote of `lines` lines that cycle through a Stravo line with add-ons, a
// Webnest line, a Dealerdesk line with its own sell prices and a Mailshift
// line; amounts and counts vary with the position.
inline Quote Sample(const std::string& customer, const std::string& date, int lines) {
  Quote quote = NewQuote(date, "Greece", VatTreatment::kCountry, "Greece", "EUR");
  quote.header.customer = customer;
  quote.header.reference = "Order " + date;
  for (int i = 0; i < lines; ++i) {
    QuoteLine line;
    LineSource& s = line.source;
    const double step = i * 0.37;
    switch (i % 4) {
      case 0:
        s.service = Service::kStravo;
        s.server_size = "S2";
        s.storage_size = i % 8 == 0 ? "T1" : "";
        s.addons = {"Daily Backup", "Monitoring"};
        line.cost = {28 + step, 270 + step, 0};
        line.markup_percent = 25;
        break;
      case 1:
        s.service = Service::kWebnest;
        s.plan = "Pro";
        s.support = "Gold";
        s.accounts = 1 + i % 5;
        line.cost = {12.25 + step, 143.88 + step, 0};
        line.markup_percent = 12.5;
        break;
      case 2:
        s.service = Service::kDealerdesk;
        s.plan = "Shared Pro";
        s.clients = 3;
        s.databases = 45 + i;
        line.cost = {15, 60 + step, 0};
        line.sell = PeriodAmounts{8, 96 + step, 0};
        break;
      default:
        s.service = Service::kMailshift;
        s.accounts = 10 + i;
        s.megabytes = 25000;
        line.cost = {0, 0, 57.5 + step};
        line.markup_percent = 10;
        break;
    }
    line.description = SourceDescription(s);
    line.quantity = 1 + i % 3;
    quote.lines.push_back(line);
  }
  return quote;
}

}  // namespace pricora::test_quotes
