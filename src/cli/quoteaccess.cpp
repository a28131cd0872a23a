/*
 * Finds and opens the quote store a command works on, loads a quote from it by number, and puts a
 * quote's status into JSON. The store's name comes from the command line, the environment or the
 * settings file, in that order, and decides whether a local database path is needed. OpenStore may
 * return null, which LoadByNumber accepts and reports as a missing quote. Failures leave as
 * CliFailure, so callers get either a result or an exception.
 */
#include "cli/quoteaccess.h"

#include <filesystem>
#include <optional>

#include "base/inifile.h"
#include "base/numbers.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "store/sqlitestore.h"
#include "store/storelocation.h"

namespace pricora {

namespace {

// A value of the window's settings file ([quotes] `key`); empty when there
// is none (or no file of a sane size).
std::string WindowsQuoteSetting(const std::string& file, const std::string& key) {
  if (file.empty()) return "";
  std::error_code error;
  // The error_code overloads do not throw; a failed file_size returns the largest uintmax_t, which
  // counts as over the limit.
  if (!std::filesystem::is_regular_file(file, error) ||
      std::filesystem::file_size(file, error) > static_cast<uintmax_t>(kUserSettingsLimit)) {
    return "";
  }
  const std::optional<std::string> text = ReadTextFile(file);
  return text ? IniValue(*text, "quotes", key).value_or("") : "";
}

// --store, else PRICORA_QUOTE_STORE, else the window's setting.
StoreLocation ChosenStore(const CommandContext& ctx) {
  const bool given = !ctx.common.store.empty();
  // An empty --store counts as not given, but a variable that is set wins over the settings file
  // even when it is empty.
  const std::string setting = given ? ctx.common.store
                              : ctx.env.quote_store_variable
                                  ? *ctx.env.quote_store_variable
                                  : WindowsQuoteSetting(ctx.env.settings_file, "store");
  std::string why;
  std::optional<StoreLocation> location = ParseStoreLocation(setting, &why);
  if (!location) {
    // A bad --store is a usage error; a bad value from the environment or the settings file is an
    // ordinary failure.
    throw CliFailure(given ? kExitUsage : kExitFailure, "--store: " + why);
  }
  return *location;
}

std::string Trimmed(const std::string& text) {
  const char* const kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return "";
  // A character that is no space exists here, so the last one is found too: " Ann " has first 1
  // and last 3, giving length 3.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::unique_ptr<QuoteStore> OpenStore(const CommandContext& ctx, bool for_writing) {
  const StoreLocation location = ChosenStore(ctx);
  const std::string path = location.shared ? "" : QuotesDatabasePath(ctx.DataDir());
  if (!location.shared && !FileExists(path)) {
    // A folder in the database's place is no database that was never made.
    if (DirExists(path)) {
      throw CliFailure(kExitFailure,
                       "Cannot open the quotes database " + path + ": it is no regular file.");
    }
    // Null means "no database yet", not an error; callers must test for it before using the store.
    return nullptr;
  }
  QuoteStore::Opened opened = OpenQuoteStore(location, path, !for_writing);
  if (!opened.store) throw CliFailure(kExitFailure, opened.error);
  // The store is a member of `opened`, so it is not moved out implicitly; a unique_ptr needs the
  // std::move.
  return std::move(opened.store);
}

Quote LoadByNumber(const CommandContext& ctx, const QuoteStore* store, const std::string& number) {
  std::string where;
  if (store) {
    LoadedQuote loaded = store->LoadByNumber(number);
    if (loaded.quote) return std::move(*loaded.quote);
    // A database that could not be read says why; a number it lacks is told below.
    if (!loaded.not_found()) {
      throw CliFailure(kExitFailure, loaded.error ? loaded.error->message : "");
    }
    where = store->Where();
  }
  // Reached with a null store, which OpenStore returns for this computer alone, so the local path
  // is the right one to name.
  if (where.empty()) where = "the quotes database " + QuotesDatabasePath(ctx.DataDir());
  throw CliFailure(kExitFailure, "There is no quote " + QuoteForMessage(number) + " in " + where);
}

std::string UserName(const CommandContext& ctx) {
  // The window keeps the name trimmed and falls back to the login name.
  const std::string name = Trimmed(WindowsQuoteSetting(ctx.env.settings_file, "user_name"));
  return name.empty() ? LoginName() : name;
}

// Reads status, valid_until, superseded, revision and status_on. ListQuotes fills in just these
// five, so a further field read here must be set there too.
nlohmann::json StatusJson(const QuoteHeader& header, const std::string& today) {
  return {{"status", std::string(StatusKey(header.status))},
          {"shown_status", ShownStatusName(ShownStatusOf(header.status, header.valid_until,
                                                         header.superseded, today))},
          {"revision", header.revision},
          {"valid_until", header.valid_until},
          {"expired", IsExpired(header.status, header.valid_until, today)},
          {"status_on", header.status_on}};
}

nlohmann::json ChangeJson(const StatusChange& change) {
  return {{"status", std::string(StatusKey(change.status))},
          {"by", change.by},
          {"at", change.at},
          {"on", change.on},
          {"accepted_by", change.accepted_by},
          {"reason", change.reason},
          {"note", change.note}};
}

}  // namespace pricora
