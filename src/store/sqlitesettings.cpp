// The quotes database's settings beside the quotes: the default markups, the
// rates kept per currency, and the price lists' currency.
#include "pricing/catalogue.h"
#include "quotes/dates.h"
#include "store/sqlitestore.h"
#include "store/storerules.h"
#include "store/sqlite.h"

namespace pricora {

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
    Transaction transaction(*db_);
    Statement upsert(*db_, "INSERT OR REPLACE INTO markups (service, percent) VALUES (?1, ?2)");
    for (Service service : kMarkupServices) {
      upsert.Bind(1, std::string(ServiceKey(service)));
      upsert.Bind(2, markups.For(service));
      upsert.Step();
      upsert.Reset();
    }
    transaction.Commit();
  });
}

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

}  // namespace pricora
