/*
 * Keeps a team's quotes, markups and currencies in PostgreSQL over one connection, which Db()
 * makes again once it has broken. The calls run their SQL inside Guarded, which turns an exception
 * into a StoreError through Failure; a refusal decided inside the body, such as a version
 * conflict, is left in a local variable and returned afterwards. Save, Delete and MarkStatus share
 * one order: begin a transaction, check the stored version, write, Notify, Commit. Other stores
 * hear the notice on the channel that Open and Db() listen to, and DataVersion and
 * TakeChangedQuotes hand it on.
 */
#include "store/pgstore.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "pricing/catalogue.h"
#include "quotes/dates.h"
#include "store/pgconnection.h"
#include "store/pgrows.h"
#include "store/pgschema.h"
#include "store/quoterows.h"
#include "store/storerules.h"

namespace pricora {

namespace {

// Tells why a write matched no row: a row still there gives its present stamp and number, a
// missing one sets deleted and keeps the number passed in. Delete passes an empty number because
// it knows the quote by id alone.
QuoteConflict ConflictOver(const PgConnection& db, int64_t id, const std::string& number) {
  QuoteConflict conflict;
  conflict.number = number;
  const PgResult row =
      db.Exec("SELECT version, saved_by, saved_at, number FROM quotes WHERE id = $1", {PgInt(id)});
  if (row.Rows() == 1) {
    conflict.stamp = QuoteStamp{row.Int(0, 0), row.Text(0, 1), row.Text(0, 2)};
    conflict.number = row.Text(0, 3);
  } else {
    conflict.deleted = true;
  }
  return conflict;
}

// PostgreSQL delivers a notice when its transaction commits and drops it on a rollback, so calling
// this before Commit never announces a change that did not happen. The id travels as decimal text,
// which DataVersion parses.
void Notify(const PgConnection& db, int64_t id) {
  db.Exec("SELECT pg_notify($1, $2)", {std::string(kQuoteChannel), PgInt(id)});
}

// The next number of `year` that no quote holds, from the year's counter row:
// the row stays locked until the save's transaction ends, so a second save
// waits for it, and a save that fails gives its number back.
std::string NextNumber(const PgConnection& db, int year) {
  // A quote may hold a number the counter has not reached, so the loop goes on until one is free:
  // with last at 7 and number 8 of that year held, the first pass tries 8 and the second returns
  // 9.
  while (true) {
    // The first quote of a year inserts the row with 1; later ones take the conflict branch and
    // add one. Doing both in one statement keeps two first saves of a year from colliding on the
    // insert.
    const PgResult bumped = db.Exec(
        "INSERT INTO number_counters (year, last) VALUES ($1, 1) ON CONFLICT (year)"
        " DO UPDATE SET last = number_counters.last + 1 RETURNING last",
        {PgInt(year)});
    const std::string number = QuoteNumber(year, bumped.Int(0, 0));
    if (db.Exec("SELECT 1 FROM quotes WHERE number = $1", {number}).Rows() == 0) return number;
  }
}

// An empty SQLSTATE means the error did not come from the server. Class 08 is a connection error,
// 28 a failed login, 3D000 a database that does not exist, and 57P a server shutting down or
// starting up. The prefix 57P leaves out 57014, a cancelled statement, which Failure handles by
// itself.
bool IsConnectionFailure(const PgError& e) {
  return e.connection_lost() || e.sqlstate().empty() || e.sqlstate().rfind("08", 0) == 0 ||
         e.sqlstate().rfind("28", 0) == 0 || e.sqlstate() == "3D000" ||
         e.sqlstate().rfind("57P", 0) == 0;
}

}  // namespace

PgQuoteStore::PgQuoteStore(std::string uri, std::string target, std::unique_ptr<PgConnection> db)
    : uri_(std::move(uri)), target_(std::move(target)), db_(std::move(db)) {}

// Defined here because the header only declares PgConnection, and unique_ptr needs the complete
// type to delete it.
PgQuoteStore::~PgQuoteStore() = default;

// The target is worked out before connecting, so that the later messages can name the server. The
// layout is checked before anything else uses the connection, and a store is handed out only when
// each step has succeeded; otherwise error and fault are set.
QuoteStore::Opened PgQuoteStore::Open(const std::string& uri) {
  Opened out;
  std::string target;
  try {
    std::string unreadable;
    target = PgTarget(uri, &unreadable);
    if (target.empty()) {
      out.error = "Cannot open the shared quote store: its connection string cannot be read (" +
                  unreadable + ").";
      out.fault = StoreFault::kRefused;
      return out;
    }
    auto db = std::make_unique<PgConnection>(uri, kConnectTimeoutS, kStatementTimeoutMs);
    if (std::optional<StoreError> unusable = PreparePgSchema(*db)) {
      out.error = "Cannot open the shared quote store " + target + ": " + unusable->message +
                  ". Nothing was written to it.";
      out.fault = unusable->fault;
      return out;
    }
    // Listening starts before the store exists, so a change committed from here on is noticed.
    db->Run(std::string("LISTEN ") + kQuoteChannel);
    // The constructor is private, which make_unique cannot reach.
    out.store.reset(new PgQuoteStore(uri, target, std::move(db)));
  } catch (const PgError& e) {
    if (IsConnectionFailure(e)) {
      out.error = "Cannot reach the shared quote store " + target + ": " + e.what() + ".";
      out.fault = StoreFault::kCannotConnect;
    } else {
      out.error = "Cannot open the shared quote store " + target + ": " + e.what() + ".";
      // 42501 is PostgreSQL's code for a missing privilege: the server works but does not let this
      // user in.
      out.fault = e.sqlstate() == "42501" ? StoreFault::kRefused : StoreFault::kFailed;
    }
  } catch (const std::exception& e) {
    // libpq's module cannot be loaded.
    out.error = std::string("Cannot open the shared quote store: ") + e.what() + ".";
    out.fault = StoreFault::kFailed;
  }
  return out;
}

// The new connection is complete, LISTEN included, before it replaces the old one; if either step
// throws, db_ stays as it was and the next call tries again. LISTEN belongs to a session and has
// to be repeated. Callers with a transaction take the reference once and keep using it, because
// another Db() could put a new connection in its place.
const PgConnection& PgQuoteStore::Db() const {
  if (db_ && !db_->Broken()) return *db_;
  auto fresh = std::make_unique<PgConnection>(uri_, kConnectTimeoutS, kStatementTimeoutMs);
  fresh->Run(std::string("LISTEN ") + kQuoteChannel);
  {
    // The lock covers just the exchange, so Cancel need not wait while a connection is being made.
    // The old connection is destroyed under it, so Cancel cannot be using it then.
    std::lock_guard lock(connection_mutex_);
    db_ = std::move(fresh);
  }
  // Whatever was told while the connection was down is lost: count it as a
  // change, so that windows look again.
  ++data_version_;
  return *db_;
}

void PgQuoteStore::Cancel() const {
  // Set before the request goes out, so that the flag is already there when the stopped statement
  // fails and Failure asks who stopped it.
  cancelled_ = true;
  std::lock_guard lock(connection_mutex_);
  if (db_) db_->Cancel();
}

// Builds the message from what the call was doing, as in "Cannot save the quote in the shared
// quote store ...: ". The cases run from the particular to the general, and what none of them
// matches ends as kFailed.
StoreError PgQuoteStore::Failure(const char* doing, const std::exception& e) const {
  const auto* pg = dynamic_cast<const PgError*>(&e);
  const std::string head = std::string("Cannot ") + doing + " in " + Where() + ": ";
  if (pg == nullptr) {
    // A row that was read but makes no sense is damage in the store, not a failed call.
    if (dynamic_cast<const QuoteRowError*>(&e) != nullptr) {
      return StoreError{StoreFault::kDamaged, head + e.what() + "."};
    }
    return StoreError{StoreFault::kFailed, head + e.what() + "."};
  }
  // The server reports 57014 both for a cancel request and for its statement timeout; only
  // cancelled_ tells them apart, so this test has to come before the next one.
  if (pg->sqlstate() == "57014" && cancelled_) {
    return StoreError{StoreFault::kFailed, head + "you stopped it before the server answered."};
  }
  if (pg->sqlstate() == "57014") {
    return StoreError{StoreFault::kFailed,
                      head + "the server did not answer within " +
                          std::to_string(kStatementTimeoutMs / 1000) + " seconds."};
  }
  if (IsConnectionFailure(*pg)) {
    return StoreError{StoreFault::kCannotConnect,
                      head + "the connection to the server failed (" + pg->what() + ")."};
  }
  // Besides a missing privilege, 25006 is a write tried in a read-only transaction, as on a
  // standby server.
  if (pg->sqlstate() == "42501" || pg->sqlstate() == "25006") {
    return StoreError{StoreFault::kRefused, head + "the server refused: " + pg->what() + "."};
  }
  // PostgreSQL's codes for corrupted data and a corrupted index.
  if (pg->sqlstate() == "XX001" || pg->sqlstate() == "XX002") {
    return StoreError{StoreFault::kDamaged, head + "the server says it is damaged: " +
                                                pg->what() + "."};
  }
  return StoreError{StoreFault::kFailed, head + pg->what() + "."};
}

// A read that succeeds without finding a row leaves quote empty, and that becomes kNotFound here;
// callers get either a quote or an error.
LoadedQuote PgQuoteStore::Load(int64_t id) const {
  LoadedQuote out;
  out.error = Guarded("read the quote", [&] { out.quote = ReadPgQuote(Db(), id); });
  if (out.error) {
    out.quote.reset();
  } else if (!out.quote) {
    out.error = StoreError{StoreFault::kNotFound, "The quote is no longer in " + Where() +
                                                      "; someone may have deleted it."};
  }
  return out;
}

// Finds the id first, ignoring case on both sides, then leaves the reading to Load. An id still 0
// means no row matched. A quote deleted between the two steps is reported by Load as not found.
LoadedQuote PgQuoteStore::LoadByNumber(const std::string& number) const {
  LoadedQuote out;
  int64_t id = 0;
  out.error = Guarded("read the quote", [&] {
    const PgResult row =
        Db().Exec("SELECT id FROM quotes WHERE upper(number) = upper($1)", {number});
    if (row.Rows() > 0) id = row.Int(0, 0);
  });
  if (out.error) return out;
  if (id == 0) {
    out.error =
        StoreError{StoreFault::kNotFound, "There is no quote " + number + " in " + Where()};
    return out;
  }
  return Load(id);
}

// The result of Guarded is dropped: an empty stamp stands for a quote that is gone as well as for
// a read that failed.
std::optional<QuoteStamp> PgQuoteStore::StampOf(int64_t id) const {
  std::optional<QuoteStamp> stamp;
  Guarded("read the quote", [&] {
    const PgResult row =
        Db().Exec("SELECT version, saved_by, saved_at FROM quotes WHERE id = $1", {PgInt(id)});
    if (row.Rows() == 1) stamp = QuoteStamp{row.Int(0, 0), row.Text(0, 1), row.Text(0, 2)};
  });
  return stamp;
}

// DataVersion is called for its effect of moving waiting notices into changed_; the exchange then
// hands the ids over and leaves the list empty. The count itself is not reset.
std::vector<int64_t> PgQuoteStore::TakeChangedQuotes() const {
  DataVersion();
  return std::exchange(changed_, {});
}

// Uses db_ directly, since Db() might connect and so wait for the server. The count rises by one
// per notice, even when its payload holds no id. The 1001st id kept shrinks the list to a single
// 0, and later ids are added after it.
int64_t PgQuoteStore::DataVersion() const {
  if (!db_) return data_version_;
  for (const std::string& payload : db_->TakeNotifications(kQuoteChannel)) {
    ++data_version_;
    int64_t id = 0;
    if (std::from_chars(payload.data(), payload.data() + payload.size(), id).ec == std::errc()) {
      changed_.push_back(id);
    }
    // Nobody has taken them for a while: "look at everything" says as much.
    if (changed_.size() > kMaxChangedKept) changed_.assign(1, 0);
  }
  return data_version_;
}

// The checks that need no server come first. The body then either inserts a new quote (id 0) or
// updates the stored one over the version read, and both ways go on to the lines, the customer
// details and the notice.
StoreResult PgQuoteStore::Save(Quote& quote, QuoteConflict* conflict) {
  if (IsReadOnly(quote.header.status)) return SentQuoteRefusal(quote.header);
  const QuoteTotals totals = ComputeTotals(quote);
  if (auto invalid = InvalidQuote(quote, totals)) {
    return Refusal("Cannot save the quote: " + *invalid + ".");
  }
  QuoteHeader& h = quote.header;
  // Read once, so that the stamp in the database, the stamp in the caller's quote and the year of
  // a new number all come from the same moment.
  const std::string saved_at = NowLocalText();
  StoreResult changed;
  // The body works on these copies, so a save that fails or is refused leaves the caller's header
  // as it was.
  int64_t id = h.id;
  std::string number = h.number;
  int64_t version = 1;
  int revision = h.revision;
  StoreResult failure = Guarded("save the quote", [&] {
    const PgConnection& db = Db();
    PgTransaction transaction(db);
    if (id == 0) {
      // A new row starts as a draft whatever status the header carries, with the VAT of the totals
      // just computed.
      QuoteHeader row = h;
      row.status = QuoteStatus::kDraft;
      row.vat_rate = totals.vat_rate;
      row.vat_label = totals.vat_label;
      if (h.revision > 1 && !h.number.empty()) {
        // The next revision of a quote: its number with the next suffix.
        const PgResult next = db.Exec(NextRevisionSql(true), {h.number});
        if (next.Rows() == 0) {
          changed = Refusal("Cannot save a revision of quote " + h.number +
                            ": it is no longer in " + Where() + ".");
          return;
        }
        row.revision = static_cast<int>(next.Int(0, 0));
        number = RevisionNumber(h.number, row.revision);
      } else {
        // The number is of the year the quote is first saved in.
        number = NextNumber(db, std::stoi(saved_at.substr(0, 4)));
        row.revision = 1;
      }
      revision = row.revision;
      // The stored version starts at 1, the value the local version already has, with the same
      // person and time as maker and last saver.
      id = InsertPgQuote(db, row, number, quote.lines.size(), totals.net,
                         {1, user_name_, saved_at, user_name_, saved_at});
      if (revision > 1) RelinkPgRevisions(db, h.number);
    } else {
      // Written only over the version this quote was read at.
      std::vector<PgParam> params = PgHeaderParams(h);
      // $13 on: the figures the Open dialog lists, who and when, the search text.
      params.push_back(PgInt(static_cast<int64_t>(quote.lines.size())));
      // PostgreSQL numbers parameters by their place in this vector, so the order of the pushes
      // must match the statement. The header gives $1 to $12, the line count is $13, and the three
      // periods fill $14 to $16.
      for (int p = 0; p < kPeriodCount; ++p) {
        params.push_back(PgInt(totals.net[static_cast<size_t>(p)]));
      }
      params.push_back(user_name_);
      params.push_back(saved_at);
      params.push_back(SearchText(h.customer, h.reference, number));
      // Number, id and version become $20 to $22, which pick the row; the VAT rate and label
      // follow as $23 and $24.
      params.push_back(number);
      params.push_back(PgInt(id));
      params.push_back(PgInt(h.version));
      params.push_back(PgReal(totals.vat_rate));
      params.push_back(totals.vat_label);
      const PgResult updated = db.Exec(
          "UPDATE quotes SET customer = $1, reference = $2, quote_date = $3, valid_until = $4,"
          " vat_country = $5, vat_treatment = $6, home_country = $7, base_currency = $8,"
          " currency = $9, rate = $10, rate_date = $11, notes = $12, line_count = $13,"
          " monthly_net = $14, yearly_net = $15, once_net = $16, saved_by = $17,"
          " saved_at = $18, search_text = $19, version = version + 1, vat_rate = $23,"
          " vat_label = $24 WHERE number = $20 AND id = $21 AND version = $22"
          " AND status = 'draft'",
          params);
      // No row matches when the quote is gone, is no longer a draft, or has moved on: read at
      // version 4 and saved by someone else, it is at 5 and the test for 4 fails. Returning here
      // skips Commit.
      if (updated.Affected() == 0) {
        const QuoteConflict found = ConflictOver(db, id, number);
        if (conflict != nullptr) *conflict = found;
        changed = StoreError{
            StoreFault::kChanged,
            found.deleted ? "Cannot save quote " + number + " in " + Where() +
                                ": it is no longer there (someone may have deleted it). Save it"
                                " as a copy to keep it."
                          : ConflictMessage(found, "saved")};
        return;
      }
      // Repeats the statement's own version + 1, so the new version need not be read back.
      version = h.version + 1;
    }
    // Lines and details hang on the quote's id, so they wait until the row is inserted or the
    // version check is won.
    WritePgQuoteLines(db, id, quote.lines);
    WritePgCustomerDetails(db, id, h);
    Notify(db, id);
    transaction.Commit();
  });
  if (failure) {
    if (failure->fault == StoreFault::kCannotConnect || failure->fault == StoreFault::kFailed) {
      failure->message += " Nothing was saved; the quote is still open here.";
    }
    return failure;
  }
  // Guarded reports success when the body returns early, so a refusal has to be looked for
  // separately.
  if (changed) return changed;
  // The transaction is committed by now, so the caller's quote may take over its id, number,
  // version and stamp.
  MarkSaved(h, id, number, version, user_name_, saved_at);
  h.revision = revision;
  h.vat_rate = totals.vat_rate;
  h.vat_label = totals.vat_label;
  return std::nullopt;
}

// A version above 0 deletes the quote only if it is still at that version; 0 deletes it at
// whatever version it is.
StoreResult PgQuoteStore::Delete(int64_t id, int64_t version, QuoteConflict* conflict) {
  StoreResult changed;
  StoreResult failure = Guarded("delete the quote", [&] {
    const PgConnection& db = Db();
    PgTransaction transaction(db);
    // RETURNING gives the root number in the same statement, since the row can no longer be asked
    // for it afterwards.
    const PgResult removed =
        version > 0
            ? db.Exec("DELETE FROM quotes WHERE id = $1 AND version = $2 RETURNING root_number",
                      {PgInt(id), PgInt(version)})
            : db.Exec("DELETE FROM quotes WHERE id = $1 RETURNING root_number", {PgInt(id)});
    // The revision before a deleted latest one is the latest again.
    if (removed.Rows() > 0) RelinkPgRevisions(db, removed.Text(0, 0));
    if (removed.Affected() == 0 && version > 0) {
      const QuoteConflict found = ConflictOver(db, id, "");
      // Gone already: deleting it is no error.
      if (!found.deleted) {
        if (conflict != nullptr) *conflict = found;
        changed = StoreError{StoreFault::kChanged, ConflictMessage(found, "deleted")};
        return;
      }
    }
    // When the quote was gone already there is nothing to tell the others.
    if (removed.Affected() > 0) Notify(db, id);
    transaction.Commit();
  });
  return failure ? failure : changed;
}

// Fills a local copy first, so a failure halfway leaves the caller's markups alone. Rows of a
// service this program does not know are skipped.
StoreResult PgQuoteStore::LoadMarkups(Markups& markups) const {
  return Guarded("read the markups", [&] {
    Markups read;
    const PgResult rows = Db().Exec("SELECT service, percent FROM markups");
    for (int r = 0; r < rows.Rows(); ++r) {
      if (const std::optional<Service> service = ServiceFromKey(rows.Text(r, 0))) {
        read.Set(*service, rows.Real(r, 1));
      }
    }
    markups = read;
  });
}

StoreResult PgQuoteStore::SaveMarkups(const Markups& markups) {
  if (auto refused = CheckMarkups(markups)) return refused;
  return Guarded("save the markups", [&] {
    const PgConnection& db = Db();
    PgTransaction transaction(db);
    WritePgMarkups(db, markups);
    transaction.Commit();
  });
}

StoreResult PgQuoteStore::ListCurrencies(std::vector<CurrencyRate>& currencies,
                                         const std::string& base) const {
  return Guarded("read the currencies", [&] {
    std::vector<CurrencyRate> read;
    const PgResult rows = Db().Exec(
        "SELECT code, rate, rate_date FROM currencies WHERE base = $1 ORDER BY code", {base});
    for (int r = 0; r < rows.Rows(); ++r) {
      read.push_back({rows.Text(r, 0), rows.Real(r, 1), rows.Text(r, 2)});
    }
    currencies = std::move(read);
  });
}

// Takes the rates of every base, so each one carries the base it was kept against.
StoreResult PgQuoteStore::ListKeptRates(std::vector<KeptRate>& rates) const {
  return Guarded("read the currencies", [&] {
    std::vector<KeptRate> read;
    const PgResult rows =
        Db().Exec("SELECT code, rate, rate_date, base FROM currencies ORDER BY code");
    for (int r = 0; r < rows.Rows(); ++r) {
      read.push_back({{rows.Text(r, 0), rows.Real(r, 1), rows.Text(r, 2)}, rows.Text(r, 3)});
    }
    rates = std::move(read);
  });
}

StoreResult PgQuoteStore::SaveCurrency(const CurrencyRate& currency, const std::string& base) {
  if (auto refused = CheckCurrency(currency, base)) return refused;
  return Guarded("save the currency", [&] { WritePgRate(Db(), currency, base); });
}

// The code is removed whatever base its rate is against; a code that is not kept is no error.
StoreResult PgQuoteStore::DeleteCurrency(const std::string& code) {
  return Guarded("delete the currency",
                 [&] { Db().Exec("DELETE FROM currencies WHERE code = $1", {code}); });
}

StoreResult PgQuoteStore::LoadBaseCurrency(std::string& code) const {
  return Guarded("read the currency of the price lists", [&] {
    const PgResult row =
        Db().Exec("SELECT value FROM settings WHERE key = $1", {std::string(kBaseCurrencyKey)});
    // A store where no currency was ever set has no such row and counts as EUR.
    code = row.Rows() > 0 ? row.Text(0, 0) : "EUR";
  });
}

StoreResult PgQuoteStore::SaveBaseCurrency(const std::string& code) {
  if (auto refused = CheckBaseCurrency(code)) return refused;
  return Guarded("save the currency of the price lists",
                 [&] { WritePgBaseCurrency(Db(), code); });
}

// Marks the stored quote, not the caller's copy: the row is locked, its version compared with the
// one the caller read, and the change checked against the stored status. On success the caller's
// quote is replaced by a fresh read.
StoreResult PgQuoteStore::MarkStatus(Quote& quote, StatusChange change,
                                     QuoteConflict* conflict) {
  const std::string number = quote.header.number;
  if (StoreResult refused = StampChange(quote.header, user_name_, change)) return refused;
  StoreResult refused;
  const int64_t id = quote.header.id;
  StoreResult failure = Guarded("change the quote's status", [&] {
    const PgConnection& db = Db();
    PgTransaction transaction(db);
    // The row stays locked to the end: a save or a mark that comes meanwhile
    // waits, then finds the version raised.
    const PgResult row = db.Exec(
        "SELECT status, root_number, version FROM quotes WHERE id = $1 FOR UPDATE", {PgInt(id)});
    // A missing row and a raised version are handled alike here; ConflictOver finds out which it
    // was.
    if (row.Rows() == 0 || row.Int(0, 2) != quote.header.version) {
      const QuoteConflict found = ConflictOver(db, id, number);
      if (conflict != nullptr) *conflict = found;
      refused = StoreError{StoreFault::kChanged, ConflictMessage(found, "marked")};
      return;
    }
    const QuoteStatus from = StatusFromKey(row.Text(0, 0)).value_or(QuoteStatus::kDraft);
    const std::string root = row.Text(0, 1);
    if (auto why = TransitionRefusal(from, change.status)) {
      refused = MarkRefusal(number, change.status, *why);
      return;
    }
    if (from == QuoteStatus::kDraft) {
      // The VAT it goes out with is the table's now, and stays so.
      const std::optional<Quote> stored = ReadPgQuote(db, id);
      // The row was found and locked above in this same transaction, so it is still there to be
      // read. The totals come from the stored lines, as the caller's copy may hold unsaved edits.
      const QuoteTotals totals = ComputeTotals(*stored);
      if (totals.error) {
        refused = MarkRefusal(number, change.status, *totals.error);
        return;
      }
      // Leaves the version alone; the next UPDATE raises it once for the whole mark.
      db.Exec("UPDATE quotes SET vat_rate = $2, vat_label = $3 WHERE id = $1",
              {PgInt(id), PgReal(totals.vat_rate), totals.vat_label});
    }
    db.Exec("UPDATE quotes SET status = $2, status_on = $3, version = version + 1,"
            " saved_by = $4, saved_at = $5 WHERE id = $1",
            {PgInt(id), std::string(StatusKey(change.status)), change.on, change.by, change.at});
    AppendPgHistory(db, id, change);
    RelinkPgRevisions(db, root);
    Notify(db, id);
    transaction.Commit();
  });
  if (failure) return failure;
  if (refused) return refused;
  // Read after the commit, so the caller gets the new version, status and history. An error here
  // is about this read; the mark already stands.
  LoadedQuote loaded = Load(id);
  if (!loaded.quote) return loaded.error;
  quote = std::move(*loaded.quote);
  return std::nullopt;
}

}  // namespace pricora
