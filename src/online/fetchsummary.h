#pragma once
// What the window tells the user after a fetch, worked out from the fetch's
// outcome alone: the price changes of the lists that were replaced, and the
// closing message about lists that did not replace their copies. Pure
// functions: they read no file and touch no window.
#include <optional>
#include <string>
#include <vector>

#include "online/fetch.h"
#include "pricing/pricechanges.h"

namespace pricora {

// Compares every list the fetch replaced that had a copy before (old_text)
// with the text that replaced it (new_text), in catalogue order. For the
// Dealerdesk list the warnings about the user's own sell prices come first
// (DealerdeskMarginWarnings over `userdata`, the lines of userdata.csv, empty
// when there is none), then its ComparePriceList changes.
// std::nullopt when no list could be compared (a first fetch, nothing
// arrived, a refused fetch): there is nothing to say then, not even that
// nothing changed. Otherwise the changes, empty when nothing changed.
std::optional<std::vector<PriceChange>> CollectPriceChanges(
    const PriceListFetchOutcome& outcome, const std::vector<std::string>& userdata);

// One line per list that arrived but did not replace its copy, in catalogue
// order: a list that is no price list ("Bucketry (bucketry.csv) kept its old
// copy: the answer is a web page, not a price list") and one that could not
// be written (the write error as it stands). "" when there is nothing to
// tell. A list that did not arrive at all (no connection, 404, a cancel) is
// not named: the dashboard shows the age of its copy.
std::string FetchClosingMessage(const PriceListFetchOutcome& outcome);

// What the status bar says after a fetch that was not refused, from the same
// fetch's outcome and its CollectPriceChanges: "2 price changes, see the
// report" ("1 price change, ..."), "No price changes", and when no list could
// be compared "8 price lists fetched" ("1 price list fetched") or "No price
// list arrived". A cancelled fetch starts with "Fetch cancelled: ".
std::string FetchStatusText(const PriceListFetchOutcome& outcome,
                            const std::optional<std::vector<PriceChange>>& changes);

}  // namespace pricora
