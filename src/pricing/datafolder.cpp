/*
 * Loads the price files of one folder into a single result, where each part is either present or
 * absent on its own. Every read passes through one helper that separates a missing file, which is
 * silent, from an unusable one, which adds a problem. The problems therefore come out in the order
 * the files are read.
 */
#include "pricing/datafolder.h"

#include <utility>

#include "base/fields.h"
#include "platform/textfile.h"
#include "pricing/catalogue.h"
#include "pricing/pricefiles.h"

namespace pricora {

namespace {

// The text of a file that could be read; a problem for one that is there but
// cannot be used.
std::optional<std::string> Take(PriceFileRead file, std::vector<std::string>& problems) {
  // An unusable file passes both tests: its problem is recorded here, then the next line returns
  // nothing. A missing file meets only the second.
  if (file.status == PriceFileRead::Status::kUnusable) problems.push_back(file.problem);
  if (file.status != PriceFileRead::Status::kRead) return std::nullopt;
  return std::move(file.text);
}

std::optional<std::vector<std::string>> Lines(const std::string& path,
                                              std::vector<std::string>& problems) {
  std::optional<std::string> text = Take(ReadPriceFile(path), problems);
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

}  // namespace

DataFolderRead ReadDataFolder(const std::string& data_dir, bool custom_pricing,
                              const std::function<bool()>& fetch_missing) {
  DataFolderRead read;
  const std::string source =
      data_dir + (custom_pricing ? kCustomPriceListFileName : PriceListFileName(kDealerDeskList));
  PriceFileRead source_file = ReadPriceFile(source);
  // The operands' order matters: `fetch_missing` is tested before it is called, since calling an
  // empty std::function throws.
  if (!custom_pricing && source_file.status == PriceFileRead::Status::kMissing && fetch_missing &&
      fetch_missing()) {
    // The second read replaces the first, so Take judges only the state after the fetch.
    source_file = ReadPriceFile(source);
  }

  if (std::optional<std::string> csv = Take(std::move(source_file), read.problems)) {
    TextGrid table;
    table.fixed_cols = 1;  // the plan titles
    const std::optional<std::vector<std::string>> userdata =
        Lines(data_dir + kUserDataFileName, read.problems);
    // A false result only adds a problem; the table, cut to the limits, is still handed over
    // below.
    if (!LoadPriceTable(table, *csv, userdata)) {
      read.problems.push_back(source + " is larger than a price table can be: only its first " +
                              std::to_string(kMaxGridColumns) + " columns and " +
                              std::to_string(kMaxGridRows) + " rows are shown");
    }
    read.price_table = std::move(table);
  }

  read.stravo = Lines(data_dir + PriceListFileName(kStravoList), read.problems);
  read.mailshift = Lines(data_dir + PriceListFileName(kMailShiftList), read.problems);
  read.webnest = Lines(data_dir + PriceListFileName(kWebNestList), read.problems);
  read.nodefarm = Lines(data_dir + PriceListFileName(kNodeFarmList), read.problems);
  return read;
}

}  // namespace pricora
