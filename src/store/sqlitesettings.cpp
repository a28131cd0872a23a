// The quotes database's settings beside the quotes: the default markups, the
// rates kept per currency, and the price lists' currency.
#include "base/textfold.h"
#include "pricing/catalogue.h"
#include "quotes/dates.h"
#include "store/sqlitestore.h"
#include "store/storerules.h"
#include "store/sqlite.h"
#include "store/sqliteapi.h"

namespace pricora {

// Reads into a local Markups and assigns it last, so a read that throws halfway leaves the
// caller's value as it was. A row whose key names no known service is skipped, and a service
// without a row keeps what a fresh Markups holds.
StoreResult SqliteQuoteStore::LoadMarkups(Markups& markups) const {
  return Guarded("read the markups", false, [&] {
    Markups read;
    Statement query(*db_, "SELECT service, percent FROM markups");
    while (query.Step()) {
      if (const std::optional<Service> service = ServiceFromKey(query.Text(0))) {
        read.Set(*service, query.Real(1));
      }
    }
    markups = read;
  });
}

StoreResult SqliteQuoteStore::SaveMarkups(const Markups& markups) {
  if (auto refused = CheckMarkups(markups)) return refused;
  return Guarded("save the markups", true, [&] {
    // One transaction for the whole loop: either every service's markup is stored or none is.
    Transaction transaction(*db_);
    Statement upsert(*db_, "INSERT OR REPLACE INTO markups (service, percent) VALUES (?1, ?2)");
    for (Service service : kMarkupServices) {
      upsert.Bind(1, std::string(ServiceKey(service)));
      upsert.Bind(2, markups.For(service));
      upsert.Step();
      // The statement is prepared once and run per service; SQLite refuses new bindings on a
      // statement that has been stepped and not reset.
      upsert.Reset();
    }
    transaction.Commit();
  });
}

// Gives only the rates kept against `base`. Rows with another base stay in the table and still
// show up in ListKeptRates, which returns each rate with its base.
StoreResult SqliteQuoteStore::ListCurrencies(std::vector<CurrencyRate>& currencies,
                                                      const std::string& base) const {
  return Guarded("read the currencies", false, [&] {
    std::vector<CurrencyRate> read;
    Statement query(*db_,
                    "SELECT code, rate, rate_date FROM currencies WHERE base = ?1 ORDER BY code");
    query.Bind(1, base);
    while (query.Step()) read.push_back({query.Text(0), query.Real(1), query.Text(2)});
    currencies = std::move(read);
  });
}

StoreResult SqliteQuoteStore::ListKeptRates(std::vector<KeptRate>& rates) const {
  return Guarded("read the currencies", false, [&] {
    std::vector<KeptRate> read;
    Statement query(*db_, "SELECT code, rate, rate_date, base FROM currencies ORDER BY code");
    while (query.Step()) {
      read.push_back({{query.Text(0), query.Real(1), query.Text(2)}, query.Text(3)});
    }
    rates = std::move(read);
  });
}

StoreResult SqliteQuoteStore::SaveCurrency(const CurrencyRate& currency,
                                                    const std::string& base) {
  if (auto refused = CheckCurrency(currency, base)) return refused;
  return Guarded("save the currency", true, [&] {
    Statement upsert(*db_,
                     "INSERT OR REPLACE INTO currencies (code, rate, rate_date, base)"
                     " VALUES (?1, ?2, ?3, ?4)");
    upsert.Bind(1, currency.code);
    upsert.Bind(2, currency.rate);
    upsert.Bind(3, currency.date);
    upsert.Bind(4, base);
    upsert.Step();
  });
}

// Deletes by code alone, whatever base the rate was kept against. A code that has no row is no
// error: the statement simply runs to its end.
StoreResult SqliteQuoteStore::DeleteCurrency(const std::string& code) {
  return Guarded("delete the currency", true, [&] {
    Statement remove(*db_, "DELETE FROM currencies WHERE code = ?1");
    remove.Bind(1, code);
    remove.Step();
  });
}

StoreResult SqliteQuoteStore::LoadBaseCurrency(std::string& code) const {
  return Guarded("read the currency of the price lists", false, [&] {
    Statement query(*db_, "SELECT value FROM settings WHERE key = ?1");
    query.Bind(1, std::string(kBaseCurrencyKey));
    // EUR stands in only when the setting has no row; a stored value is returned as it is.
    code = query.Step() ? query.Text(0) : "EUR";
  });
}

StoreResult SqliteQuoteStore::SaveBaseCurrency(const std::string& code) {
  if (auto refused = CheckBaseCurrency(code)) return refused;
  return Guarded("save the currency of the price lists", true, [&] {
    Statement upsert(*db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    upsert.Bind(1, std::string(kBaseCurrencyKey));
    upsert.Bind(2, code);
    upsert.Step();
  });
}

StoreResult SqliteQuoteStore::LoadCompany(Company& company, std::string& logo_data) const {
  return Guarded("read the company", false, [&] {
    std::vector<std::pair<std::string, std::string>> rows;
    // The prefix is compared with substr because in LIKE the underscore would match any character.
    // 'company_' is 8 characters long, so a key such as 'company_x' passes and 'companyx' does
    // not. A company setting under any other prefix would be written but never read back here.
    Statement query(*db_, "SELECT key, value FROM settings WHERE substr(key, 1, 8) = 'company_'");
    while (query.Step()) rows.emplace_back(query.Text(0), query.Text(1));
    CompanyFromSettings(rows, company, logo_data);
  });
}

StoreResult SqliteQuoteStore::SaveCompany(const Company& company, const std::string& logo_data) {
  if (auto refused = CheckCompany(company, logo_data)) return refused;
  return Guarded("save the company", true, [&] {
    // The company's settings are spread over several rows, so they are committed together; a
    // failure partway leaves the earlier set in place.
    Transaction transaction(*db_);
    Statement upsert(*db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    for (const auto& [key, value] : CompanySettings(company, logo_data)) {
      upsert.Bind(1, key);
      upsert.Bind(2, value);
      upsert.Step();
      upsert.Reset();
    }
    transaction.Commit();
  });
}

StoreResult SqliteQuoteStore::ListCustomers(std::vector<Customer>& customers) const {
  return Guarded("read the customers", false, [&] {
    std::vector<Customer> read;
    // Sorted by the folded name that SaveCustomer writes, so upper and lower case do not separate
    // names. The columns after the name must stay in the order of CustomerDetails' members, which
    // are filled by position below.
    Statement query(*db_,
                    "SELECT id, name, contact, address, country, vat_id, email FROM customers"
                    " ORDER BY folded_name");
    while (query.Step()) {
      read.push_back(Customer{query.Int(0), query.Text(1),
                              {query.Text(2), query.Text(3), query.Text(4), query.Text(5),
                               query.Text(6)}});
    }
    customers = std::move(read);
  });
}

// Inserts when customer.id is 0 and updates that row otherwise. A refusal found inside the block
// is carried out through `refused`, since the block itself returns nothing; a failure from Guarded
// takes precedence over it.
StoreResult SqliteQuoteStore::SaveCustomer(Customer& customer) {
  if (auto refused = CheckCustomer(customer)) return refused;
  StoreResult refused;
  StoreResult failure = Guarded("save the customer", true, [&] {
    // Begun before the name is looked up, so that no other connection can take the name between
    // the check and the write. Each early return below leaves without Commit() and is rolled back.
    Transaction transaction(*db_);
    const std::string folded = FoldCase(customer.name);
    // The customer's own row is left out, so customer 7 can go from "Acme" to "ACME" although both
    // fold to the same name. A new customer's 0 is compared in the same way.
    Statement taken(*db_, "SELECT 1 FROM customers WHERE folded_name = ?1 AND id <> ?2");
    taken.Bind(1, folded);
    taken.Bind(2, customer.id);
    if (taken.Step()) {
      refused = CustomerNameTaken(customer.name);
      return;
    }
    const CustomerDetails& d = customer.details;
    // Both statements number the shared values ?2 to ?8, so one set of binds serves either; only
    // the UPDATE uses ?1.
    Statement write(*db_,
                    customer.id == 0
                        ? "INSERT INTO customers (name, folded_name, contact, address, country,"
                          " vat_id, email) VALUES (?2, ?3, ?4, ?5, ?6, ?7, ?8)"
                        : "UPDATE customers SET name = ?2, folded_name = ?3, contact = ?4,"
                          " address = ?5, country = ?6, vat_id = ?7, email = ?8 WHERE id = ?1");
    if (customer.id != 0) write.Bind(1, customer.id);
    write.Bind(2, customer.name);
    write.Bind(3, folded);
    write.Bind(4, d.contact);
    write.Bind(5, d.address);
    write.Bind(6, d.country);
    write.Bind(7, NormalVatId(d.vat_id));
    write.Bind(8, d.email);
    write.Step();
    // An UPDATE that matches no row still succeeds, so the count is what reveals a deleted
    // customer. SQLite counts matched rows even when their values stay the same, so saving an
    // unchanged customer passes.
    if (customer.id != 0 && SqliteLibrary().changes(db_->get()) == 0) {
      refused = Refusal("Cannot keep customer " + customer.name + ": it was deleted meanwhile.");
      return;
    }
    transaction.Commit();
    // The new id is handed over only after the commit: had it failed, the id would still be 0 and
    // another try would insert again.
    if (customer.id == 0) customer.id = SqliteLibrary().last_insert_rowid(db_->get());
    // Gives the caller the VAT id in the form that was stored.
    customer.details.vat_id = NormalVatId(d.vat_id);
  });
  return failure ? failure : refused;
}

StoreResult SqliteQuoteStore::DeleteCustomer(int64_t id) {
  StoreResult refused;
  StoreResult failure = Guarded("delete the customer", true, [&] {
    // The search for a quote and the delete share one write transaction, so no other connection
    // can give the customer a quote in between.
    Transaction transaction(*db_);
    // The join yields a row only if some quote refers to the customer; one is enough to refuse and
    // to name in the message. An id that does not exist finds nothing here, deletes nothing and is
    // not refused.
    Statement used(*db_,
                   "SELECT c.name, q.number FROM customers c JOIN quotes q ON q.customer_id = c.id"
                   " WHERE c.id = ?1 LIMIT 1");
    used.Bind(1, id);
    if (used.Step()) {
      refused = CustomerInUse(used.Text(0), used.Text(1));
      return;
    }
    Statement remove(*db_, "DELETE FROM customers WHERE id = ?1");
    remove.Bind(1, id);
    remove.Step();
    transaction.Commit();
  });
  return failure ? failure : refused;
}

}  // namespace pricora
