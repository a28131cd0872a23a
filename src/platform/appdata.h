#pragma once
// The program's own display texts and web links: the "APPDATA" block it carries,
// or, when it carries none, the configuration file in the same line format.
//
// Block format: lines separated by CR LF. Line 1 is a header that nobody reads;
// every other line is a record: field 0 is a four-character key ("ABCO" the
// company, "ABAP" this application), then name, value, name, value... A comma
// inside a value is stored as "*".
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pricora {

// The text of the block a program carries; std::nullopt for a program that
// carries none, which makes every lookup read the configuration file instead.
// Tests hand in a block of their own, or none.
using AppDataBlock = std::optional<std::string>;

// Where the lookups read: the block, or, without one, the configuration file
// (GetConfigFileName) of the program file `program`.
struct AppDataSource {
  AppDataSource(AppDataBlock block, std::string program = {})
      : block(std::move(block)), program(std::move(program)) {}
  AppDataBlock block;
  std::string program;
};

// The block this program ships with: three CR LF lines, no line break after the
// last, with its three web links on https://<company_site_host>.
AppDataBlock ShippedAppDataBlock(const std::string& company_site_host);

// The record lines of `key` (compared exactly, case and all), in block order;
// empty when there is none. Without a block the configuration file is read
// again on every call; one that exists but cannot be read gives no lines.
std::vector<std::string> GetAppDataRecords(const AppDataSource& source, const std::string& key);

// One value per record line of `key`: the field after the first field whose text
// equals `name` ignoring A-Z case (the last field of a line is cut to 100
// characters; a name with nothing after it gives ""; a line without the name
// gives "-"). In the first value every "*" becomes ",". Never empty: ["-"] when
// the key has no record line. Callers use element 0 and treat "-" as absent.
std::vector<std::string> GetAppDataValues(const AppDataSource& source, const std::string& key,
                                          const std::string& name);

}  // namespace pricora
