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
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quotes/quote.h"

namespace pricora {

class IntegrityCheck;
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

// Who saved a quote last, and which version that made.
struct QuoteStamp {
  int64_t version = 0;
  std::string saved_by;  // empty for a quote saved before names were kept
  std::string saved_at;  // "2026-12-18 14:02:31", local time
};

// Why a save or a delete was not done: the quote was saved by someone else
// since the window read it, or deleted.
struct QuoteConflict {
  std::string number;
  bool deleted = false;  // it is gone; `stamp` is then empty
  QuoteStamp stamp;      // the version in the database now
};

// A rate kept for a currency, with the price lists' currency it was set
// against: a rate of CHF per EUR says nothing of CHF per USD.
struct KeptRate {
  CurrencyRate rate;
  std::string base;
};

// " by Anna at 2026-12-18 14:02", as much of it as the stamp knows.
std::string SavedByWords(const QuoteStamp& stamp);
// "Quote Q-2026-0004 was saved by Anna at 2026-12-18 14:02 in another window
// or program since you opened it. Nothing was saved." (`nothing_was`: "saved").
std::string ConflictMessage(const QuoteConflict& conflict, const std::string& nothing_was);

struct QuoteListing {
  std::vector<QuoteSummary> quotes;
  std::optional<std::string> error;
};

struct LoadedQuote {
  std::optional<Quote> quote;
  std::optional<std::string> error;  // also when the quote is gone
  bool not_found = false;            // there is no such quote (no failure to read)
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
  // The whole file is checked once opened, on a thread of its own (a file
  // that a migration is about to rewrite was checked before Open returned).
  // Until that check has ended, a write waits for it; a file it finds damaged
  // is never written to. Whether it has ended, without waiting:
  bool CheckEnded() const;
  // What the check found, waiting for it: a message naming the file, or
  // nothing when the file is whole.
  std::optional<std::string> DamageFound() const;
  // True when the file can be read but not written (its permissions): every
  // save then fails with a message.
  bool ReadOnly() const;

  // Quotes newest first (by date, then by the order they were first saved).
  // A non-empty `search` keeps the quotes whose customer, reference or number
  // contains it, the case of every letter ignored (ü finds Ü); "%" and "_" are
  // plain characters there. `limit` > 0 lists at most that many.
  QuoteListing List(const std::string& search = "", int limit = 0) const;
  LoadedQuote Load(int64_t id) const;
  // The quote with this number, the case of its letters ignored ("q-2026-0004").
  LoadedQuote LoadByNumber(const std::string& number) const;

  // Who saves from now on: kept with every quote saved (the Settings
  // window's "Your name").
  void SetUserName(std::string name) { user_name_ = std::move(name); }
  // Saves the quote whole, lines included, in one transaction. A quote
  // without an id is new: it gets an id and the next number of the year it is
  // saved in ("Q-2026-0001"; numbers are never given twice, a deleted quote's
  // included). A saved quote is written only over the version it was read at
  // (`version`): when another window or program saved it since, or deleted
  // it, nothing is written, and `conflict` (when given) says who and when.
  // Every save raises the version and keeps the user's name and the time; on
  // success id, number, version, saved_by and saved_at are written into
  // `quote`. On failure nothing in the database and nothing in `quote` has
  // changed. Refused: a date or valid-until date that is no ISO date, a
  // valid-until before the date, a currency code that is not three letters
  // A-Z, an unusable rate, a customer or reference over 1 KB or notes over
  // 64 KB (TextTooLong), a quote whose totals cannot be worked out.
  std::optional<std::string> Save(Quote& quote, QuoteConflict* conflict = nullptr);
  // Deletes the quote and its lines; deleting a quote that is gone is no
  // error. With `version` > 0, only that version is deleted: a quote saved
  // since is left, and `conflict` (when given) says who saved it.
  std::optional<std::string> Delete(int64_t id, int64_t version = 0,
                                    QuoteConflict* conflict = nullptr);
  // The version of quote `id` in the database now; std::nullopt when it is
  // gone (or cannot be read).
  std::optional<QuoteStamp> StampOf(int64_t id) const;
  // A number that changes whenever another connection (another window or
  // program) has written to the database since this one last looked
  // (SQLite's data_version); -1 when it cannot be read.
  int64_t DataVersion() const;

  // Markups per service; 0 for a service that has none saved yet.
  std::optional<std::string> LoadMarkups(Markups& markups) const;
  // Keeps the markups of the services that sell at a markup (kMarkupServices);
  // refused when one is not IsUsableMarkup.
  std::optional<std::string> SaveMarkups(const Markups& markups);

  // The rates the reseller has kept, by code, that were set against the
  // price lists' currency `base`: only those can convert today's prices.
  std::optional<std::string> ListCurrencies(std::vector<CurrencyRate>& currencies,
                                            const std::string& base) const;
  // Every kept rate, by code, each with the currency it was set against.
  std::optional<std::string> ListKeptRates(std::vector<KeptRate>& rates) const;
  // Keeps the currency's rate against `base` and its date (a rate kept before
  // is replaced); refused for a code that is not three letters A-Z, an
  // unusable rate or a date that is no ISO date.
  std::optional<std::string> SaveCurrency(const CurrencyRate& currency, const std::string& base);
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
  std::unique_ptr<IntegrityCheck> check_;  // none for a read-only store
  // A log or index beside the file that was read-only when it was opened.
  std::string read_only_beside_;
  std::string user_name_;
  mutable bool damaged_ = false;
};

template <typename Body>
std::optional<std::string> QuoteStore::Guarded(const char* doing, bool writes, Body&& body) const {
  if (writes) {
    if (auto refused = Refused(doing)) return refused;
  }
  try {
    body();
  } catch (const std::exception& e) {
    return Failure(doing, e);
  }
  return std::nullopt;
}

}  // namespace pricora
