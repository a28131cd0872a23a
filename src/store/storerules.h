#pragma once
// What both quote stores refuse before they write, and the texts they share:
// a quote is judged the same on this computer as on the team's server.
#include <cstdint>
#include <string>

#include "quotes/quote.h"
#include "store/quotestore.h"

namespace pricora {

// The key of the price lists' currency in the settings table of both stores.
inline constexpr char kBaseCurrencyKey[] = "base_currency";

// Why a quote cannot be saved as it stands, or nothing.
std::optional<std::string> InvalidQuote(const Quote& quote, const QuoteTotals& totals);
// "Q-2026-0007" for the 7th quote of 2026.
std::string QuoteNumber(int year, int64_t count);
// What a search looks through, kept with each quote: its customer, reference
// and number with the case of every letter folded away (FoldCase), so that
// neither store depends on a server's or a library's idea of case.
std::string SearchText(const std::string& customer, const std::string& reference,
                       const std::string& number);
// Writes what a save made into the quote: its key, number and version, who
// saved it and when, and for its first version who made it.
void MarkSaved(QuoteHeader& h, int64_t id, const std::string& number, int64_t version,
               const std::string& user, const std::string& saved_at);
// Refusals of the settings kept beside the quotes, in the store's words.
StoreResult CheckMarkups(const Markups& markups);
StoreResult CheckCurrency(const CurrencyRate& currency, const std::string& base);
StoreResult CheckBaseCurrency(const std::string& code);

inline StoreError Refusal(std::string message) {
  return StoreError{StoreFault::kRefused, std::move(message)};
}

}  // namespace pricora
