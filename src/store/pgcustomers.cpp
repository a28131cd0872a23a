// The shared store's company and customers: the letterhead a sales team
// shares, and the customers its quotes are made for.
#include <string>
#include <utility>
#include <vector>

#include "base/textfold.h"
#include "store/pgconnection.h"
#include "store/pgstore.h"
#include "store/storerules.h"

namespace pricora {

// Both outputs are filled by CompanyFromSettings from the collected key and value pairs. The
// prefix test compares exactly eight characters, the length of "company_", so "company_name" is
// read and a key such as "companyname" is not.
StoreResult PgQuoteStore::LoadCompany(Company& company, std::string& logo_data) const {
  return Guarded("read the company", [&] {
    const PgResult rows =
        Db().Exec("SELECT key, value FROM settings WHERE substr(key, 1, 8) = 'company_'");
    std::vector<std::pair<std::string, std::string>> read;
    for (int r = 0; r < rows.Rows(); ++r) read.emplace_back(rows.Text(r, 0), rows.Text(r, 1));
    CompanyFromSettings(read, company, logo_data);
  });
}

StoreResult PgQuoteStore::SaveCompany(const Company& company, const std::string& logo_data) {
  if (auto refused = CheckCompany(company, logo_data)) return refused;
  return Guarded("save the company", [&] {
    const PgConnection& db = Db();
    // One transaction around the loop, so the letterhead changes as a whole: stopping at the third
    // key leaves the first two uncommitted. Keys that CompanySettings does not return keep their
    // rows.
    PgTransaction transaction(db);
    for (const auto& [key, value] : CompanySettings(company, logo_data)) {
      db.Exec("INSERT INTO settings (key, value) VALUES ($1, $2)"
              " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
              {key, value});
    }
    transaction.Commit();
  });
}

StoreResult PgQuoteStore::ListCustomers(std::vector<Customer>& customers) const {
  return Guarded("read the customers", [&] {
    const PgResult rows = Db().Exec(
        "SELECT id, name, contact, address, country, vat_id, email FROM customers"
        " ORDER BY folded_name");
    // Rows go to a local list first, so an exception halfway through leaves the caller's list as
    // it was.
    std::vector<Customer> read;
    for (int r = 0; r < rows.Rows(); ++r) {
      read.push_back(Customer{rows.Int(r, 0), rows.Text(r, 1),
                              {rows.Text(r, 2), rows.Text(r, 3), rows.Text(r, 4),
                               rows.Text(r, 5), rows.Text(r, 6)}});
    }
    customers = std::move(read);
  });
}

// An id of 0 adds a customer, any other id updates that row. The caller's object is touched only
// at the end, after the commit, when it gets the row's id and the normalised VAT id.
StoreResult PgQuoteStore::SaveCustomer(Customer& customer) {
  if (auto refused = CheckCustomer(customer)) return refused;
  // Set inside the lambda for an ordinary refusal, which leaves by a plain return before Commit.
  // What Guarded itself reports is kept apart in `failure`.
  StoreResult refused;
  int64_t id = customer.id;
  const std::string vat_id = NormalVatId(customer.details.vat_id);
  StoreResult failure = Guarded("save the customer", [&] {
    const PgConnection& db = Db();
    PgTransaction transaction(db);
    const std::string folded = FoldCase(customer.name);
    // The customer's own row is left out, so changing only the case of a name is no clash with
    // itself.
    if (db.Exec("SELECT 1 FROM customers WHERE folded_name = $1 AND id <> $2",
                {folded, PgInt(id)})
            .Rows() > 0) {
      refused = CustomerNameTaken(customer.name);
      return;
    }
    const CustomerDetails& d = customer.details;
    // Both statements take the same eight parameters. The insert has no other use for $1, and the
    // server refuses a parameter whose type it cannot tell, hence the cast and a condition that
    // holds whenever id is 0.
    const PgResult written = db.Exec(
        id == 0 ? "INSERT INTO customers (name, folded_name, contact, address, country, vat_id,"
                  " email) SELECT $2, $3, $4, $5, $6, $7, $8 WHERE $1::bigint = 0 RETURNING id"
                : "UPDATE customers SET name = $2, folded_name = $3, contact = $4, address = $5,"
                  " country = $6, vat_id = $7, email = $8 WHERE id = $1 RETURNING id",
        {PgInt(id), customer.name, folded, d.contact, d.address, d.country, vat_id, d.email});
    // Only the update can come back without a row, when its id is no longer there.
    if (written.Rows() == 0) {
      refused = Refusal("Cannot keep customer " + customer.name + ": it was deleted meanwhile.");
      return;
    }
    id = written.Int(0, 0);
    transaction.Commit();
  });
  if (failure) return failure;
  if (refused) return refused;
  customer.id = id;
  customer.details.vat_id = vat_id;
  return std::nullopt;
}

StoreResult PgQuoteStore::DeleteCustomer(int64_t id) {
  StoreResult refused;
  StoreResult failure = Guarded("delete the customer", [&] {
    const PgConnection& db = Db();
    PgTransaction transaction(db);
    // Locked, so that no quote is saved for it while it goes.
    const PgResult customer =
        db.Exec("SELECT name FROM customers WHERE id = $1 FOR UPDATE", {PgInt(id)});
    // Deleting a customer that is already gone counts as success: neither result is set.
    if (customer.Rows() == 0) return;
    const PgResult used =
        db.Exec("SELECT number FROM quotes WHERE customer_id = $1 LIMIT 1", {PgInt(id)});
    // One quote is enough to refuse, and its number goes into the message.
    if (used.Rows() > 0) {
      refused = CustomerInUse(customer.Text(0, 0), used.Text(0, 0));
      return;
    }
    db.Exec("DELETE FROM customers WHERE id = $1", {PgInt(id)});
    transaction.Commit();
  });
  return failure ? failure : refused;
}

}  // namespace pricora
