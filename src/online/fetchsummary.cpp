/*
 * Turns the outcome of a finished fetch into text for the user. CollectPriceChanges runs first,
 * because FetchStatusText takes its result and words a missing comparison differently from one
 * that found no changes. FetchClosingMessage works from the outcome alone and covers the lists
 * that arrived but were refused or not written.
 */
#include "online/fetchsummary.h"

#include "pricing/catalogue.h"

namespace pricora {

std::optional<std::vector<PriceChange>> CollectPriceChanges(
    const PriceListFetchOutcome& outcome, const std::vector<std::string>& userdata) {
  std::vector<PriceChange> changes;
  // Kept apart from the changes, since an empty vector alone could not tell "nothing changed" from
  // "nothing to compare".
  bool compared = false;
  for (const PriceListFetchFile& file : outcome.files) {
    // A list seen for the first time has nothing to be compared with.
    if (!file.replaced || !file.old_text) continue;
    compared = true;
    for (PriceChange& c : ListChanges(file.index, *file.old_text, file.new_text, userdata)) {
      changes.push_back(std::move(c));
    }
  }
  if (!compared) return std::nullopt;
  return changes;
}

std::string FetchClosingMessage(const PriceListFetchOutcome& outcome) {
  std::string text;
  for (const PriceListFetchFile& file : outcome.files) {
    std::string line;
    if (!file.refused.empty()) {
      line =
          file.name + " (" + PriceListFileName(file.index) + ") kept its old copy: " + file.refused;
    } else if (!file.error.empty()) {
      line = file.error;
    }
    if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

std::string FetchStatusText(const PriceListFetchOutcome& outcome,
                            const std::optional<std::vector<PriceChange>>& changes) {
  // The prefix also decides the capital letter further down: "No price changes" alone, "Fetch
  // cancelled: no price changes" after it.
  std::string text = outcome.cancelled ? "Fetch cancelled: " : "";
  if (changes) {
    const size_t n = changes->size();
    if (n == 0) return text + (text.empty() ? "No price changes" : "no price changes");
    return text + std::to_string(n) + (n == 1 ? " price change" : " price changes") +
           ", see the report";
  }
  // Without a comparison the replaced lists are counted instead, as after a first fetch.
  size_t replaced = 0;
  for (const PriceListFetchFile& file : outcome.files) replaced += file.replaced ? 1 : 0;
  if (replaced == 0) return text + (text.empty() ? "No price list arrived" : "no price list arrived");
  return text + std::to_string(replaced) + (replaced == 1 ? " price list" : " price lists") +
         " fetched";
}

}  // namespace pricora
