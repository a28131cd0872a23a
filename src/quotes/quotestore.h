#pragma once
// The quotes database, "quotes.sqlite" in the data folder: saved quotes with
// their lines, the default markups, the currencies and their rates. Every
// save is one transaction; a second running program waits its turn (up to
// five seconds) instead of failing at once.
//
// A database this program cannot use (not a database, damaged, written by a
// newer program, unreadable) is never written to, overwritten or deleted: the
// store does not open, and the message names the file and the reason. Every
// failure later on comes back as a message too; nothing throws.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quotes/quote.h"

namespace pricora {

class SqliteDb;

// `data_dir` (ending in a separator, as GetDataDir gives it) + kQuotesFileName.
std::string QuotesDatabasePath(const std::string& data_dir);

// One row of the Open dialog.
struct QuoteSummary {
  int64_t id = 0;
  std::string number;
  std::string customer;
  std::string reference;
  std::string date;
  std::string valid_until;
  std::string currency;
  int line_count = 0;
  PeriodCents net{};  // the net totals, in the quote's currency
};

struct QuoteListing {
  std::vector<QuoteSummary> quotes;
  std::optional<std::string> error;
};

struct LoadedQuote {
  std::optional<Quote> quote;
  std::optional<std::string> error;  // also when the quote is gone
};

class QuoteStore {
 public:
  struct Opened {
    std::unique_ptr<QuoteStore> store;  // null when the database cannot be used
    std::string error;                  // then: why, naming the file
  };
  // Opens the database at `path`, making it when no file is there, and brings
  // an older layout up to date (in one transaction). The message when it
  // cannot be used reads "Cannot open the quotes database <path>: <reason>.
  // The file is left as it is.", the reason being, for example, "it is not a
  // database, or it is damaged", "it was written by a newer version of Pricora",
  // "it holds no Pricora quotes" or the system's "Permission denied".
  //
  // Saves wait for the disk (a power cut loses no saved quote) unless
  // `wait_for_disk` is false, which only fills of test and benchmark databases
  // want; a killed program never loses a finished save either way.
  static Opened Open(const std::string& path, bool wait_for_disk = true);
  // Opens an existing database for reading only: nothing is made, migrated or
  // written, not even the journal mode, so a reader can look at the quotes
  // while the window keeps them. A database of an older layout cannot be read
  // this way ("it was made by an older version of Pricora: open it in Pricora
  // once"); every save through such a store fails with SQLite's read-only error.
  static Opened OpenReadOnly(const std::string& path);
  ~QuoteStore();
  QuoteStore(const QuoteStore&) = delete;
  QuoteStore& operator=(const QuoteStore&) = delete;

  const std::string& path() const { return path_; }
  // True when the file can be read but not written (its permissions): every
  // save then fails with a message.
  bool ReadOnly() const;

  // Quotes newest first (by date, then by the order they were first saved).
  // A non-empty `search` keeps the quotes whose customer, reference or number
  // contains it, A-Z case ignored; "%" and "_" are plain characters there.
  // `limit` > 0 lists at most that many.
  QuoteListing List(const std::string& search = "", int limit = 0) const;
  LoadedQuote Load(int64_t id) const;

  // Saves the quote whole, lines included, in one transaction. A quote
  // without an id is new: it gets an id and the next number of its date's
  // year ("Q-2026-0001"; numbers are never given twice, a deleted quote's
  // included), both written into `quote` on success. On failure nothing in
  // the database and nothing in `quote` has changed. Refused: a date or valid-
  // until date that is no ISO date, a currency code that is not three letters
  // A-Z, an unusable rate, a quote whose totals cannot be worked out.
  std::optional<std::string> Save(Quote& quote);
  // Deletes the quote and its lines; deleting a quote that is gone is no error.
  std::optional<std::string> Delete(int64_t id);

  // Markups per service; 0 for a service that has none saved yet.
  std::optional<std::string> LoadMarkups(Markups& markups) const;
  // Keeps the markups of the services that sell at a markup (kMarkupServices);
  // refused when one is not IsUsableMarkup.
  std::optional<std::string> SaveMarkups(const Markups& markups);

  // The currencies the reseller has set up, by code.
  std::optional<std::string> ListCurrencies(std::vector<CurrencyRate>& currencies) const;
  // Adds the currency or sets its new rate and date; refused for a code that
  // is not three letters A-Z, an unusable rate or a date that is no ISO date.
  std::optional<std::string> SaveCurrency(const CurrencyRate& currency);
  std::optional<std::string> DeleteCurrency(const std::string& code);
  // The price lists' currency: "EUR" until the reseller sets another.
  std::optional<std::string> LoadBaseCurrency(std::string& code) const;
  std::optional<std::string> SaveBaseCurrency(const std::string& code);

 private:
  QuoteStore(std::string path, std::unique_ptr<SqliteDb> db);
  // The message of a failure; a damaged database is written to no more.
  std::string Failure(const char* doing, const std::exception& e) const;
  std::optional<std::string> Refused(const char* doing) const;
  // Runs `body`, its failure turned into Failure's message; with `writes`, not
  // at all once the database was found damaged.
  template <typename Body>
  std::optional<std::string> Guarded(const char* doing, bool writes, Body&& body) const;

  std::string path_;
  std::unique_ptr<SqliteDb> db_;
  mutable bool damaged_ = false;
};

}  // namespace pricora
