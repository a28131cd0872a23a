#pragma once
// What a load reads from the data folder: which Dealerdesk list counts, its
// price table with the reseller's sell prices over it, the lines of the four
// record files, and every file that is there but could not be used. No window:
// the caller asks its question through `fetch_missing` and fills its pages
// from the result.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/textgrid.h"

namespace pricora {

struct DataFolderRead {
  // The Dealerdesk price table as LoadPriceTable makes it (fixed first column
  // of plan titles), userdata.csv laid over it when that file could be read;
  // nothing when the list is missing or unusable, so the page keeps what it
  // showed.
  std::optional<TextGrid> price_table;
  // The lines of stravo.csv, mailshift.csv, webnest.csv and nodefarm.csv;
  // nothing for a file that is missing or unusable, whose page keeps the lines
  // of the last load.
  std::optional<std::vector<std::string>> stravo, mailshift, webnest, nodefarm;
  // In reading order: "Cannot read <path>: <reason>" for every file that is
  // there but cannot be used, and "<path> is larger than a price table can
  // be: only its first <n> columns and <m> rows are shown" for a Dealerdesk
  // list cut to a grid's limits. A missing file is no problem: it is skipped.
  std::vector<std::string> problems;
};

// Reads the data folder `data_dir` (ending in a separator). The Dealerdesk list
// is custpricelist.csv under Custom Pricing (`custom_pricing`), otherwise
// dealerdesk.csv; only when that standard list is missing, and not when it is
// there but unusable, is `fetch_missing` called (when given): true means that
// it fetched the price lists, and the list is read again. userdata.csv is read
// only when a Dealerdesk list was.
DataFolderRead ReadDataFolder(const std::string& data_dir, bool custom_pricing,
                              const std::function<bool()>& fetch_missing = nullptr);

}  // namespace pricora
