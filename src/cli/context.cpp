/*
 * Turns what was typed on the command line into values the commands can work with: an output
 * format, an existing folder, a number in range, a position among names, the lines of a price
 * list. Failures found here are thrown as CliFailure, so callers get a usable value or none at
 * all. The status tells a name that is no choice (kExitUsage) from a bad folder, number or list
 * (kExitFailure). The folder from DataDir is what ReadListLines expects as its `data_dir`.
 */
#include <algorithm>

#include "base/fields.h"
#include "base/numbers.h"
#include "cli/commands.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "pricing/catalogue.h"
#include "pricing/vat.h"

namespace pricora {

OutputFormat CommandContext::Format() const {
  // A format name that is not recognised falls back to text instead of ending the command.
  return OutputFormatFromName(common.format).value_or(OutputFormat::kText);
}

std::string CommandContext::DataDir() const {
  const std::string dir =
      common.data.empty() ? GetDataDir(env.window_program) : IncludeTrailingSeparator(common.data);
  if (!DirExists(dir)) {
    throw CliFailure(kExitFailure, "The data folder " + dir +
                                       " does not exist. Start Pricora once, or name the folder "
                                       "that holds the price lists with --data.");
  }
  return dir;
}

void CommandContext::Print(const Table& table, const nlohmann::json& extra) const {
  if (Format() != OutputFormat::kJson) {
    out << FormatTable(table, Format());
    return;
  }
  nlohmann::json json = extra;
  // update() overwrites equal keys, so the table's own members win over those in `extra`, which
  // must be a JSON object.
  json.update(TableJson(table));
  out << JsonText(json);
}

int WholeNumber(const std::string& text, const InputRange& range) {
  const int32_t value = StrToInt(text);  // "\"x\" is an invalid integer"
  // Both ends are allowed: with a range of 1 to 50, 1 and 50 pass while 0 and 51 end the command.
  if (value < range.min || value > range.max) {
    throw CliFailure(kExitFailure, "\"" + QuoteForMessage(text) + "\" is out of range: " +
                                       range.what + " go from " + range.InWords());
  }
  return value;
}

int ChooseName(const std::vector<std::string>& names, const std::string& wanted,
               const std::string& what, bool last) {
  int found = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    // For names A, B, A and wanted A, this stops at 0 after the first match, but with `last` it
    // moves on to 2.
    if (names[i] == wanted && (found < 0 || last)) found = static_cast<int>(i);
  }
  if (found >= 0) return found;
  std::string message = "Unknown " + what + " \"" + QuoteForMessage(wanted) + "\"; ";
  if (names.empty()) throw CliFailure(kExitUsage, message + "there are none");
  message += "the choices are:";
  std::vector<std::string> seen;
  for (const std::string& name : names) {
    // Equal names are listed once, in the order of their first appearance.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    message += "\n  " + name;
  }
  throw CliFailure(kExitUsage, message);
}

std::string ChooseCountry(const std::string& wanted) {
  const std::vector<std::string> countries = VATCountryNames();
  // The index needs no check, since ChooseName throws rather than return -1.
  return countries[static_cast<size_t>(ChooseName(countries, wanted, "VAT country"))];
}

std::vector<std::string> ReadListLines(const std::string& data_dir, int index) {
  const std::string path = PriceListLocalCopy(data_dir, index);
  PriceFileRead file = ReadPriceFile(path);
  switch (file.status) {
    case PriceFileRead::Status::kRead: {
      // One line with something other than spaces, tabs or carriage returns is enough; blank lines
      // stay in the result.
      std::vector<std::string> lines = SplitLines(file.text);
      // An empty list prices nothing: a total of 0 from it would be no answer.
      const bool any = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_not_of(" \t\r") != std::string::npos;
      });
      if (!any) {
        throw CliFailure(kExitFailure, std::string("The ") + PriceListNames[static_cast<size_t>(index)] +
                                           " price list is not loaded: " + path +
                                           " is empty. \"pricora-cli fetch\" fetches it again.");
      }
      return lines;
    }
    case PriceFileRead::Status::kUnusable:
      throw CliFailure(kExitFailure, file.problem);
    case PriceFileRead::Status::kMissing:
      // Leaves the switch for the throw below it, which reports the missing file.
      break;
  }
  throw CliFailure(kExitFailure, "Price list files dont exist: " + path +
                                     " is missing. \"pricora-cli fetch\" fetches them.");
}

}  // namespace pricora
