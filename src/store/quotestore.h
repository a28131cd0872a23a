#pragma once
// Where saved quotes live, seen through one interface: the quotes database on
// this computer (SQLite, sqlitestore.h) or a sales team's shared server
// (PostgreSQL, pgstore.h). The Quote window, the command line and the tests
// know only this class; OpenQuoteStore (storelocation.h) picks the kind.
//
// Both keep the same tables: saved quotes with their lines, the default
// markups, the currencies and their rates. Every save is one transaction; a
// save is written only over the version of the quote it was read at. Every
// failure comes back as a StoreError with the message a person reads; nothing
// throws.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quotes/customers.h"
#include "quotes/quote.h"

namespace pricora {

// What kind of failure a StoreError is, for the callers that act on it.
enum class StoreFault {
  kNotFound,       // there is no such quote
  kChanged,        // someone else saved or deleted it since it was read
  kCannotConnect,  // the server cannot be reached or refused the login
  kRefused,        // not taken: an invalid quote, a store that may not be written
  kDamaged,        // the database is damaged, or holds something else
  kNewerSchema,    // written by a newer version of Pricora: read nor written
  kFailed,         // anything else: the disk, a lost connection, a timeout
};

struct StoreError {
  StoreFault fault = StoreFault::kFailed;
  std::string message;  // whole sentences, naming the store
};
// Shown by test failures.
std::ostream& operator<<(std::ostream& out, const StoreError& error);

// Nothing when done, else why not.
using StoreResult = std::optional<StoreError>;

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
  std::string saved_by;
  std::string saved_at;
  QuoteStatus status = QuoteStatus::kDraft;
  int revision = 1;
  // The number without the revision's suffix, which every revision shares.
  std::string root_number;
  bool superseded = false;  // a sent revision with a newer one marked after it
  std::string status_on;    // the day of the last status change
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
  StoreResult error;
};

// A place in the listing's order: a quote's date and id. Ids break the ties
// between the many quotes of one date, so a key names one place exactly.
struct ListKey {
  std::string date;
  int64_t id = 0;
  bool operator==(const ListKey&) const = default;
};

// One page of the listing.
struct QuotePage {
  std::vector<QuoteSummary> quotes;
  // Where the next page starts (the last quote's key) when more quotes
  // follow; nothing when this page holds the last of them.
  std::optional<ListKey> next;
  StoreResult error;
};

struct LoadedQuote {
  std::optional<Quote> quote;
  StoreResult error;  // also when the quote is gone (kNotFound)
  bool not_found() const { return error && error->fault == StoreFault::kNotFound; }
};

class QuoteStore {
 public:
  struct Opened {
    std::unique_ptr<QuoteStore> store;  // null when the store cannot be used
    std::string error;                  // then: why, naming the file or server
    StoreFault fault = StoreFault::kFailed;
  };

  virtual ~QuoteStore();

  // "the quotes database /home/anna/.local/share/…/quotes.sqlite" or "the
  // shared quote store pricora on db.example:5432", for messages.
  virtual std::string Where() const = 0;
  // Whether a database check begun at opening has ended, without waiting;
  // and what it found (waiting for it): a message, or nothing when whole.
  virtual bool CheckEnded() const { return true; }
  virtual std::optional<std::string> DamageFound() const { return std::nullopt; }
  // True when the store can be read but not written: every save then fails.
  virtual bool ReadOnly() const { return false; }
  // True when other people's saves are told as they happen (a shared store):
  // a window then looks at DataVersion often, which never waits for them.
  virtual bool Live() const { return false; }

  // Quotes newest first (by date, then by the order they were first saved).
  // A non-empty `search` keeps the quotes whose customer, reference or number
  // contains it, the case of every letter ignored (ü finds Ü); "%" and "_" are
  // plain characters there. `limit` > 0 lists at most that many.
  //
  // Both list the latest revision of each quote (the earlier ones through
  // ListRevisions) that `filter` keeps on the day `today` (ISO; empty for
  // today), Expired and Open worked out from the valid-until dates.
  virtual QuoteListing List(const std::string& search = "", int limit = 0,
                            QuoteFilter filter = QuoteFilter::kAll,
                            const std::string& today = "") const = 0;
  // One page of the same listing: at most `limit` (> 0) quotes of `search`
  // that come after `after` in its order, or the first ones when `after` is
  // nothing. Pages read one after another, each after the `next` of the one
  // before, hold every quote once, none lost or doubled however many share a
  // date; only a quote saved or deleted in between may show where it was,
  // where it is now, or not at all. A page reads about as much as it holds
  // wherever it starts, so the Open dialog lists any number of quotes as fast
  // as a few; a search that matches few quotes reads through the others.
  virtual QuotePage ListPage(const std::string& search, const std::optional<ListKey>& after,
                             int limit, QuoteFilter filter = QuoteFilter::kAll,
                             const std::string& today = "") const = 0;
  // Every revision of the quote numbered `root` but the latest, newest first.
  virtual StoreResult ListRevisions(const std::string& root,
                                    std::vector<QuoteSummary>& revisions) const = 0;
  // What the Dashboard's pipeline is worked out from (ComputePipeline): the
  // latest revision of every quote that is open, or was accepted, declined
  // or expired on a day of the last kWinRateDays before `today`.
  virtual StoreResult PipelineRows(const std::string& today,
                                   std::vector<PipelineRow>& rows) const = 0;
  virtual LoadedQuote Load(int64_t id) const = 0;
  // The quote with this number, the case of its letters ignored ("q-2026-0004").
  virtual LoadedQuote LoadByNumber(const std::string& number) const = 0;

  // Who saves from now on: kept with every quote saved (the Settings
  // window's "Your name").
  void SetUserName(std::string name) { user_name_ = std::move(name); }
  // Saves the quote whole, lines included, in one transaction. Only a Draft
  // is saved: a quote that was sent is kept as it was (kRefused; revise it).
  // A new quote whose header has a number and a revision above 1
  // (MakeRevision) is the next revision of that number: it gets the
  // number's highest revision plus one, and becomes the one the listing
  // shows. Any other quote without an id is new: it gets an id and the next number of the year it is
  // saved in ("Q-2026-0001"; numbers are never given twice, a deleted quote's
  // included, and a failed save uses none). A saved quote is written only
  // over the version it was read at (`version`): when someone saved it since,
  // or deleted it, nothing is written (kChanged), and `conflict` (when given)
  // says who and when. Every save raises the version and keeps the user's
  // name and the time (and, for a new quote, who made it); on success id,
  // number, version and the stamps are written into `quote`. On failure
  // nothing in the store and nothing in `quote` has changed. Refused: a date
  // or valid-until date that is no ISO date, a valid-until before the date, a
  // currency code that is not three letters A-Z, an unusable rate, a customer
  // or reference over 1 KB or notes over 64 KB (TextTooLong), a quote whose
  // totals cannot be worked out.
  virtual StoreResult Save(Quote& quote, QuoteConflict* conflict = nullptr) = 0;
  // Marks the saved quote (read at its `version`) with `change`, in one
  // transaction: refused when the store's copy cannot take it
  // (TransitionRefusal, InvalidChange) or was saved since (kChanged, with
  // `conflict`). The change is kept in the quote's history with the user's
  // name and the time; a Draft's VAT rate and label are fixed from the VAT
  // table as it is now; earlier sent revisions become superseded. On
  // success `quote` is read again as the store keeps it.
  virtual StoreResult MarkStatus(Quote& quote, StatusChange change,
                                 QuoteConflict* conflict = nullptr) = 0;
  // Deletes the quote and its lines; deleting a quote that is gone is no
  // error. Deleting the latest revision makes the one before it the latest. With `version` > 0, only that version is deleted: a quote saved
  // since is left (kChanged), and `conflict` (when given) says who saved it.
  virtual StoreResult Delete(int64_t id, int64_t version = 0,
                             QuoteConflict* conflict = nullptr) = 0;
  // The version of quote `id` in the store now; std::nullopt when it is gone
  // (or cannot be read).
  virtual std::optional<QuoteStamp> StampOf(int64_t id) const = 0;
  // A number that changes whenever someone else (another window, program or
  // person) has written to the store since this connection last looked; -1
  // when it cannot be read.
  virtual int64_t DataVersion() const = 0;

  // Markups per service; 0 for a service that has none saved yet.
  virtual StoreResult LoadMarkups(Markups& markups) const = 0;
  // Keeps the markups of the services that sell at a markup (kMarkupServices);
  // refused when one is not IsUsableMarkup.
  virtual StoreResult SaveMarkups(const Markups& markups) = 0;
  // The rates the reseller has kept, by code, that were set against the
  // price lists' currency `base`: only those can convert today's prices.
  virtual StoreResult ListCurrencies(std::vector<CurrencyRate>& currencies,
                                     const std::string& base) const = 0;
  // Every kept rate, by code, each with the currency it was set against.
  virtual StoreResult ListKeptRates(std::vector<KeptRate>& rates) const = 0;
  // Keeps the currency's rate against `base` and its date (a rate kept before
  // is replaced); refused for a code that is not three letters A-Z, an
  // unusable rate or a date that is no ISO date.
  virtual StoreResult SaveCurrency(const CurrencyRate& currency, const std::string& base) = 0;
  virtual StoreResult DeleteCurrency(const std::string& code) = 0;
  // The reseller's company, for the sheets: empty fields and a validity of
  // 30 days until it is set. `logo_data` gets the logo's bytes (empty for
  // none), kept with the company so that a team shares one.
  virtual StoreResult LoadCompany(Company& company, std::string& logo_data) const = 0;
  // Keeps the company and its logo (at most kLogoLimit bytes) whole, in one
  // transaction; refused when CompanyProblem names one.
  virtual StoreResult SaveCompany(const Company& company, const std::string& logo_data) = 0;
  // The customers kept, by name (the case of letters ignored).
  virtual StoreResult ListCustomers(std::vector<Customer>& customers) const = 0;
  // Keeps `customer`: a new one (id 0) gets its id. Refused: a CustomerProblem,
  // a name that another customer has (the case of letters ignored).
  // Renaming a customer leaves the quotes made for it as they were saved.
  virtual StoreResult SaveCustomer(Customer& customer) = 0;
  // Refused when a quote was made for the customer: it can be renamed only.
  virtual StoreResult DeleteCustomer(int64_t id) = 0;
  // The price lists' currency: "EUR" until the reseller sets another.
  virtual StoreResult LoadBaseCurrency(std::string& code) const = 0;
  virtual StoreResult SaveBaseCurrency(const std::string& code) = 0;

 protected:
  QuoteStore() = default;
  QuoteStore(const QuoteStore&) = delete;
  QuoteStore& operator=(const QuoteStore&) = delete;

  std::string user_name_;
};

}  // namespace pricora
