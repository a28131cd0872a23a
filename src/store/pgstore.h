#pragma once
// A sales team's shared quote store on a PostgreSQL server, reached through a
// libpq connection string ("postgresql://sales@db.example:5432/pricora?
// sslmode=verify-full"). Pricora keeps no password: libpq's own ~/.pgpass,
// PGPASSWORD and service files give it.
//
// Everyone's saves are checked as on this computer: a save is written only
// over the version it read, the check and the write in one transaction, and
// quote numbers come from a counter row per year taken in the save's own
// transaction, so two people saving at once never get one number and a
// failed save uses none. Every save and delete notifies the other
// connections (channel "pricora_quotes", the quote's id as payload).
//
// A connection that is lost is made again by the next call; a call that finds
// the server down fails with kCannotConnect and the server's name. Every
// statement is cancelled by the server after 15 seconds.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/quotestore.h"

namespace pricora {

class PgConnection;

// The channel every save and delete is told on.
inline constexpr char kQuoteChannel[] = "pricora_quotes";
// How long a statement may run before the server cancels it, and how long to
// wait for a server to answer a connection.
inline constexpr int kStatementTimeoutMs = 15000;
inline constexpr int kConnectTimeoutS = 10;
// How many changed ids a store keeps for TakeChangedQuotes.
inline constexpr size_t kMaxChangedKept = 1000;

class PgQuoteStore final : public QuoteStore {
 public:
  // Connects to the server the connection string names and makes or checks
  // the layout there. The message when it cannot be used reads "Cannot reach
  // the shared quote store pricora on db.example:5432: <libpq's reason>." or
  // "Cannot open the shared quote store …: it was written by a newer version
  // of Pricora. Nothing was written to it."
  static Opened Open(const std::string& uri);
  ~PgQuoteStore() override;

  std::string Where() const override { return "the shared quote store " + target_; }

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
  // Counts the other connections' saves and deletes that were told so far;
  // never waits for the server.
  int64_t DataVersion() const override;
  // The ids of the quotes others saved or deleted since the last call, in
  // the order told (0: look at every quote; also what is left of more than
  // kMaxChangedKept that nobody took); never waits for the server.
  std::vector<int64_t> TakeChangedQuotes() const;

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

  // Takes quotes from another store as they are (numbers, versions, who made
  // and saved them, lines, status, history and revisions), with the
  // markups, the rates and the price lists' currency, the customers and the
  // company, in one transaction: all or nothing. Refused (kRefused) when a
  // number is taken here already; the message lists every such number. The
  // year counters are raised past the numbers taken in, so no number is
  // given twice. A customer whose name is kept here already is that one
  // (the quotes made for it are linked to it); the company is taken only
  // when none is set here, so that a team's own is never overwritten.
  struct Contents {
    std::vector<Quote> quotes;
    Markups markups;
    std::vector<KeptRate> rates;
    std::string base_currency = "EUR";
    std::vector<Customer> customers;
    Company company;
    std::string logo;
  };
  StoreResult TakeIn(const Contents& contents);

  // Asks the server to stop the statement this store runs now; callable from
  // another thread (a window's Cancel).
  void Cancel() const;

 private:
  PgQuoteStore(std::string uri, std::string target, std::unique_ptr<PgConnection> db);
  // The connection, made again when it was lost. Throws PgError.
  const PgConnection& Db() const;
  StoreError Failure(const char* doing, const std::exception& e) const;
  template <typename Body>
  StoreResult Guarded(const char* doing, Body&& body) const;

  std::string uri_;
  std::string target_;  // "pricora on db.example:5432", for messages
  mutable std::unique_ptr<PgConnection> db_;
  // Held while db_ is replaced, and by Cancel.
  mutable std::mutex connection_mutex_;
  // Set by Cancel until the next call begins: a statement the server stopped
  // was stopped at the user's request, not by the timeout.
  mutable std::atomic<bool> cancelled_{false};
  mutable int64_t data_version_ = 0;
  mutable std::vector<int64_t> changed_;
};

template <typename Body>
StoreResult PgQuoteStore::Guarded(const char* doing, Body&& body) const {
  cancelled_ = false;
  try {
    body();
  } catch (const std::exception& e) {
    return Failure(doing, e);
  }
  return std::nullopt;
}

}  // namespace pricora
