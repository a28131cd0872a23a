#pragma once
// The quotes database on this computer, "quotes.sqlite" in the data folder. A
// second running program waits its turn (up to five seconds) instead of
// failing at once.
//
// A database this program cannot use (not a database, damaged, written by a
// newer program, unreadable) is never written to, overwritten or deleted: the
// store does not open, and the message names the file and the reason.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/quotestore.h"

namespace pricora {

class IntegrityCheck;
class SqliteDb;

// `data_dir` (ending in a separator, as GetDataDir gives it) + kQuotesFileName.
std::string QuotesDatabasePath(const std::string& data_dir);

class SqliteQuoteStore final : public QuoteStore {
 public:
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
  ~SqliteQuoteStore() override;

  const std::string& path() const { return path_; }
  std::string Where() const override { return "the quotes database " + path_; }
  // The whole file is checked once opened, on a thread of its own (a file
  // that a migration is about to rewrite was checked before Open returned).
  // Until that check has ended, a write waits for it; a file it finds damaged
  // is never written to.
  bool CheckEnded() const override;
  std::optional<std::string> DamageFound() const override;
  // True when the file can be read but not written (its permissions).
  bool ReadOnly() const override;

  QuoteListing List(const std::string& search = "", int limit = 0,
                    QuoteFilter filter = QuoteFilter::kAll,
                    const std::string& today = "") const override;
  QuotePage ListPage(const std::string& search, const std::optional<ListKey>& after, int limit,
                     QuoteFilter filter = QuoteFilter::kAll,
                     const std::string& today = "") const override;
  StoreResult ListRevisions(const std::string& root,
                            std::vector<QuoteSummary>& revisions) const override;
  StoreResult PipelineRows(const std::string& today,
                           std::vector<PipelineRow>& rows) const override;
  StoreResult MarkStatus(Quote& quote, StatusChange change,
                         QuoteConflict* conflict = nullptr) override;
  LoadedQuote Load(int64_t id) const override;
  LoadedQuote LoadByNumber(const std::string& number) const override;
  StoreResult Save(Quote& quote, QuoteConflict* conflict = nullptr) override;
  StoreResult Delete(int64_t id, int64_t version = 0, QuoteConflict* conflict = nullptr) override;
  std::optional<QuoteStamp> StampOf(int64_t id) const override;
  // SQLite's data_version: changes when another connection wrote.
  int64_t DataVersion() const override;

  StoreResult LoadMarkups(Markups& markups) const override;
  StoreResult SaveMarkups(const Markups& markups) override;
  StoreResult ListCurrencies(std::vector<CurrencyRate>& currencies,
                             const std::string& base) const override;
  StoreResult ListKeptRates(std::vector<KeptRate>& rates) const override;
  StoreResult SaveCurrency(const CurrencyRate& currency, const std::string& base) override;
  StoreResult DeleteCurrency(const std::string& code) override;
  StoreResult LoadCompany(Company& company, std::string& logo_data) const override;
  StoreResult SaveCompany(const Company& company, const std::string& logo_data) override;
  StoreResult ListCustomers(std::vector<Customer>& customers) const override;
  StoreResult SaveCustomer(Customer& customer) override;
  StoreResult DeleteCustomer(int64_t id) override;
  StoreResult LoadBaseCurrency(std::string& code) const override;
  StoreResult SaveBaseCurrency(const std::string& code) override;

 private:
  SqliteQuoteStore(std::string path, std::unique_ptr<SqliteDb> db);
  // The failure in the person's words; a damaged database is written to no more.
  StoreError Failure(const char* doing, const std::exception& e) const;
  StoreResult Refused(const char* doing) const;
  // Runs `body`, its failure turned into Failure's message; with `writes`, not
  // at all once the database was found damaged.
  template <typename Body>
  StoreResult Guarded(const char* doing, bool writes, Body&& body) const;

  std::string path_;
  std::unique_ptr<SqliteDb> db_;
  std::unique_ptr<IntegrityCheck> check_;  // none for a read-only store
  // A log or index beside the file that was read-only when it was opened.
  std::string read_only_beside_;
  mutable bool damaged_ = false;
};

template <typename Body>
StoreResult SqliteQuoteStore::Guarded(const char* doing, bool writes, Body&& body) const {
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
