#include "store/sqlitestore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/textfold.h"
#include "pricing/catalogue.h"
#include "quotes/dates.h"
#include "store/integritycheck.h"
#include "store/quoterows.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/sqliteapi.h"
#include "store/storeerrors.h"
#include "store/storerules.h"

namespace pricora {

namespace {

// Long enough for another running program to finish any save it has begun.
constexpr int kBusyTimeoutMs = 5000;

// Why the database cannot be used, or nothing; `version` gets its layout
// (kept in the schema_version table, and in user_version, where a database
// older than that table keeps it alone). Reads the file's header and schema only, so it
// writes nothing.
std::optional<StoreError> Unusable(SqliteDb& db, int& version) {
  const int64_t application = db.QueryInt("PRAGMA application_id");
  version = static_cast<int>(db.QueryInt("PRAGMA user_version"));
  const int64_t objects = db.QueryInt("SELECT count(*) FROM sqlite_schema");
  const bool empty = application == 0 && version == 0 && objects == 0;
  if (!empty && application != kQuoteApplicationId) {
    return StoreError{StoreFault::kDamaged, "it holds no Pricora quotes"};
  }
  if (db.QueryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND"
                  " name = 'schema_version'") > 0) {
    // A newer program keeps both; whichever is higher says what wrote it.
    version = std::max(
        version, static_cast<int>(db.QueryInt("SELECT max(version) FROM schema_version")));
  }
  if (version > kQuoteSchemaVersion) {
    return StoreError{StoreFault::kNewerSchema, kNewerSchemaReason};
  }
  return std::nullopt;
}

// pricora_fold(text): the text with the case of every letter folded away
// (FoldCase), for a search that ignores case beyond A to Z.
void FoldFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const unsigned char* text = SqliteLibrary().value_text(args[0]);
  if (text == nullptr) {
    SqliteLibrary().result_null(context);
    return;
  }
  const std::string folded = FoldCase({reinterpret_cast<const char*>(text),
                                       static_cast<size_t>(SqliteLibrary().value_bytes(args[0]))});
  SqliteLibrary().result_text(context, folded.data(), static_cast<int>(folded.size()),
                              SQLITE_TRANSIENT);
}

void RegisterFunctions(SqliteDb& db) {
  if (SqliteLibrary().create_function_v2(
          db.get(), "pricora_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
          nullptr, FoldFunction, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw db.LastError();
  }
}

// The next number of `year` that no quote holds; the counter only goes up,
// so a deleted quote's number is never given again.
std::string NextNumber(const SqliteDb& db, int year) {
  Statement bump(db,
                 "INSERT INTO number_counters (year, last) VALUES (?1, 1)"
                 " ON CONFLICT (year) DO UPDATE SET last = last + 1 RETURNING last");
  Statement taken(db, "SELECT 1 FROM quotes WHERE number = ?1");
  while (true) {
    bump.Bind(1, static_cast<int64_t>(year));
    bump.Step();
    const std::string number = QuoteNumber(year, bump.Int(0));
    bump.Reset();
    taken.Bind(1, number);
    const bool in_use = taken.Step();
    taken.Reset();
    if (!in_use) return number;
  }
}

// The header's columns after id and number, as ?3 to ?14.
void BindHeader(Statement& s, const QuoteHeader& h) {
  s.Bind(3, h.customer);
  s.Bind(4, h.reference);
  s.Bind(5, h.date);
  s.Bind(6, h.valid_until);
  s.Bind(7, h.vat_country);
  s.Bind(8, std::string(VatModeKey(h.vat_treatment)));
  s.Bind(9, h.home_country);
  s.Bind(10, h.base_currency);
  s.Bind(11, h.currency.code);
  s.Bind(12, h.currency.rate);
  s.Bind(13, h.currency.date);
  s.Bind(14, h.notes);
}

}  // namespace

std::string QuotesDatabasePath(const std::string& data_dir) { return data_dir + kQuotesFileName; }

SqliteQuoteStore::SqliteQuoteStore(std::string path, std::unique_ptr<SqliteDb> db)
    : path_(std::move(path)), db_(std::move(db)) {}

SqliteQuoteStore::~SqliteQuoteStore() = default;

QuoteStore::Opened SqliteQuoteStore::Open(const std::string& path, bool wait_for_disk) {
  Opened out;
  bool existed = true;
  auto fail = [&](const std::string& reason, StoreFault fault = StoreFault::kFailed) {
    out.error = "Cannot open the quotes database " + path + ": " + reason + ".";
    if (existed) out.error += " The file is left as it is.";
    out.fault = fault;
    return std::move(out);
  };
  struct stat st {};
  int flags = SQLITE_OPEN_READWRITE;
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return fail("it is no regular file", StoreFault::kRefused);
  } else if (errno == ENOENT) {
    existed = false;
    flags |= SQLITE_OPEN_CREATE;
  } else {
    return fail(std::strerror(errno));
  }
  const std::string read_only_beside = ReadOnlyFileBeside(path);
  try {
    auto db = std::make_unique<SqliteDb>(path, flags);
    SqliteLibrary().busy_timeout(db->get(), kBusyTimeoutMs);
    RegisterFunctions(*db);
    db->Exec("PRAGMA foreign_keys = ON");
    int version = 0;
    if (auto reason = Unusable(*db, version)) return fail(reason->message, reason->fault);
    // Before the first write to a file (the journal mode lives in its header,
    // and a migration rewrites tables) the whole file is checked, so that
    // damage deep inside is found before anything is written to it. A file
    // already in use by the store is not read through at every start.
    const bool first_write =
        version < kQuoteSchemaVersion || db->QueryText("PRAGMA journal_mode") != "wal";
    if (first_write && db->QueryText("PRAGMA quick_check") != "ok") return fail("it is damaged", StoreFault::kDamaged);
    // The write-ahead log lets the Open dialog read while another program
    // saves, and costs one wait for the disk per save.
    db->Exec("PRAGMA journal_mode = WAL");
    db->Exec(wait_for_disk ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
    if (version < kQuoteSchemaVersion) {
      Transaction migration(*db);
      // Read again under the write lock: a second program may have made or
      // migrated the database since.
      if (auto reason = Unusable(*db, version)) return fail(reason->message, reason->fault);
      if (version < kQuoteSchemaVersion) MigrateQuoteSchema(*db, version);
      migration.Commit();
    }
    auto store = std::unique_ptr<SqliteQuoteStore>(new SqliteQuoteStore(path, std::move(db)));
    store->read_only_beside_ = read_only_beside;
    // Any other file is checked whole on a thread of its own before the first
    // write: a large database opens without waiting for it.
    if (!first_write) store->check_ = std::make_unique<IntegrityCheck>(path);
    out.store = std::move(store);
  } catch (const std::exception& e) {
    return fail(FailureReason(e, path, read_only_beside),
                IsDamage(e) ? StoreFault::kDamaged : StoreFault::kFailed);
  }
  return out;
}

QuoteStore::Opened SqliteQuoteStore::OpenReadOnly(const std::string& path) {
  Opened out;
  auto fail = [&](const std::string& reason, StoreFault fault = StoreFault::kFailed) {
    out.error =
        "Cannot open the quotes database " + path + ": " + reason + ". The file is left as it is.";
    out.fault = fault;
    return std::move(out);
  };
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("it is no regular file", StoreFault::kRefused);
  try {
    // A database that no program has open has no write-ahead log beside it,
    // and the file alone holds every saved quote: it is read as it stands,
    // for even a read-only connection would otherwise leave a log and its
    // index behind. One that the window keeps open is read through its log.
    const bool closed = !std::filesystem::exists(path + "-wal");
    std::string uri = "file:";
    for (const unsigned char c : path) {
      if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
        uri += static_cast<char>(c);
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += escaped;
      }
    }
    if (closed) uri += "?immutable=1";
    auto db = std::make_unique<SqliteDb>(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    SqliteLibrary().busy_timeout(db->get(), kBusyTimeoutMs);
    RegisterFunctions(*db);
    int version = 0;
    if (auto reason = Unusable(*db, version)) return fail(reason->message, reason->fault);
    if (version < kQuoteSchemaVersion) {
      return fail("it was made by an older version of Pricora: open it in Pricora once",
                  StoreFault::kRefused);
    }
    out.store.reset(new SqliteQuoteStore(path, std::move(db)));
  } catch (const std::exception& e) {
    return fail(FailureReason(e, path), IsDamage(e) ? StoreFault::kDamaged : StoreFault::kFailed);
  }
  return out;
}

bool SqliteQuoteStore::ReadOnly() const { return SqliteLibrary().db_readonly(db_->get(), "main") == 1; }

StoreError SqliteQuoteStore::Failure(const char* doing, const std::exception& e) const {
  StoreFault fault = StoreFault::kFailed;
  if (IsDamage(e)) {
    damaged_ = true;
    fault = StoreFault::kDamaged;
  } else if (IsReadOnly(e)) {
    fault = StoreFault::kRefused;
  }
  return StoreError{fault, std::string("Cannot ") + doing + " in the quotes database " + path_ +
                               ": " + FailureReason(e, path_, read_only_beside_) + "."};
}

bool SqliteQuoteStore::CheckEnded() const { return !check_ || check_->Ended(); }

std::optional<std::string> SqliteQuoteStore::DamageFound() const {
  if (check_ && check_->Finding()) damaged_ = true;
  if (!damaged_) return std::nullopt;
  return "Cannot save in the quotes database " + path_ +
         ": it is damaged, and nothing more is written to it.";
}

StoreResult SqliteQuoteStore::Refused(const char* doing) const {
  if (!DamageFound()) return std::nullopt;
  return StoreError{StoreFault::kDamaged,
                    std::string("Cannot ") + doing + " in the quotes database " + path_ +
                        ": it is damaged, and nothing more is written to it."};
}

LoadedQuote SqliteQuoteStore::Load(int64_t id) const {
  LoadedQuote out;
  try {
    out.quote = ReadQuote(*db_, id);
    if (!out.quote) {
      out.error = StoreError{StoreFault::kNotFound,
                             "The quote is no longer in the quotes database " + path_ +
                                 "; another program may have deleted it."};
    }
  } catch (const std::exception& e) {
    out.quote.reset();
    out.error = Failure("read the quote", e);
  }
  return out;
}

LoadedQuote SqliteQuoteStore::LoadByNumber(const std::string& number) const {
  LoadedQuote out;
  int64_t id = 0;
  try {
    Statement query(*db_, "SELECT id FROM quotes NOT INDEXED WHERE pricora_fold(number) = ?1");
    query.Bind(1, FoldCase(number));
    if (query.Step()) id = query.Int(0);
  } catch (const std::exception& e) {
    out.error = Failure("read the quote", e);
    return out;
  }
  if (id == 0) {
    out.error = StoreError{StoreFault::kNotFound,
                           "There is no quote " + number + " in the quotes database " + path_};
    return out;
  }
  return Load(id);
}

std::optional<QuoteStamp> SqliteQuoteStore::StampOf(int64_t id) const {
  try {
    Statement query(*db_, "SELECT version, saved_by, saved_at FROM quotes WHERE id = ?1");
    query.Bind(1, id);
    if (!query.Step()) return std::nullopt;
    return QuoteStamp{query.Int(0), query.Text(1), query.Text(2)};
  } catch (const std::exception& e) {
    Failure("read the quote", e);
  }
  return std::nullopt;
}

int64_t SqliteQuoteStore::DataVersion() const {
  try {
    return db_->QueryInt("PRAGMA data_version");
  } catch (const std::exception& e) {
    Failure("read the quotes", e);
  }
  return -1;
}

namespace {

// Who holds quote `id` now, as a conflict over the quote numbered `number`.
QuoteConflict ConflictOver(const SqliteDb& db, int64_t id, const std::string& number) {
  QuoteConflict conflict;
  conflict.number = number;
  Statement query(db, "SELECT version, saved_by, saved_at, number FROM quotes WHERE id = ?1");
  query.Bind(1, id);
  if (query.Step()) {
    conflict.stamp = QuoteStamp{query.Int(0), query.Text(1), query.Text(2)};
    conflict.number = query.Text(3);
  } else {
    conflict.deleted = true;
  }
  return conflict;
}

}  // namespace

StoreResult SqliteQuoteStore::Save(Quote& quote, QuoteConflict* conflict) {
  if (auto refused = Refused("save the quote")) return refused;
  if (IsReadOnly(quote.header.status)) return SentQuoteRefusal(quote.header);
  const QuoteTotals totals = ComputeTotals(quote);
  if (auto invalid = InvalidQuote(quote, totals)) {
    return Refusal("Cannot save the quote: " + *invalid + ".");
  }
  QuoteHeader& h = quote.header;
  const std::string saved_at = NowLocalText();
  try {
    Transaction transaction(*db_);
    int64_t id = h.id;
    std::string number = h.number;
    int64_t version = 1;
    int revision = 1;
    std::string root;
    if (id == 0) {
      if (h.revision > 1 && !h.number.empty()) {
        // The next revision of a quote: its number with the next suffix.
        Statement next(*db_, NextRevisionSql(false).c_str());
        next.Bind(1, h.number);
        if (!next.Step()) {
          return Refusal("Cannot save a revision of quote " + h.number + ": it is no longer in " +
                         Where() + ".");
        }
        root = h.number;
        revision = static_cast<int>(next.Int(0));
        next.Reset();
        number = RevisionNumber(root, revision);
      } else {
        // The number is of the year the quote is first saved in, whatever
        // date the reseller gave it.
        number = NextNumber(*db_, std::stoi(saved_at.substr(0, 4)));
        root = number;
      }
      Statement insert(*db_,
                       "INSERT INTO quotes (id, number, customer, reference, quote_date,"
                       " valid_until, vat_country, vat_treatment, home_country, base_currency,"
                       " currency, rate, rate_date, notes, version, saved_by, saved_at,"
                       " created_by, created_at, search_text, root_number, revision, vat_rate,"
                       " vat_label) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12,"
                       " ?13, ?14, 1, ?15, ?16, ?15, ?16, ?17, ?18, ?19, ?20, ?21)");
      insert.BindNull(1);
      insert.Bind(2, number);
      BindHeader(insert, h);
      insert.Bind(15, user_name_);
      insert.Bind(16, saved_at);
      insert.Bind(17, SearchText(h.customer, h.reference, number));
      insert.Bind(18, root);
      insert.Bind(19, static_cast<int64_t>(revision));
      insert.Bind(20, totals.vat_rate);
      insert.Bind(21, totals.vat_label);
      insert.Step();
      id = SqliteLibrary().last_insert_rowid(db_->get());
      if (revision > 1) RelinkRevisions(*db_, root);
    } else {
      // Written only over the version this quote was read at: a window that
      // read it before another one saved must not undo that save unseen.
      Statement update(*db_,
                       "UPDATE quotes SET customer = ?3, reference = ?4, quote_date = ?5,"
                       " valid_until = ?6, vat_country = ?7, vat_treatment = ?8,"
                       " home_country = ?9, base_currency = ?10, currency = ?11, rate = ?12,"
                       " rate_date = ?13, notes = ?14, version = version + 1, saved_by = ?16,"
                       " saved_at = ?17, search_text = ?18, vat_rate = ?19, vat_label = ?20"
                       " WHERE id = ?1 AND number = ?2 AND version = ?15 AND status = 'draft'");
      update.Bind(1, id);
      update.Bind(2, number);
      BindHeader(update, h);
      update.Bind(15, h.version);
      update.Bind(16, user_name_);
      update.Bind(17, saved_at);
      update.Bind(18, SearchText(h.customer, h.reference, number));
      update.Bind(19, totals.vat_rate);
      update.Bind(20, totals.vat_label);
      update.Step();
      if (SqliteLibrary().changes(db_->get()) == 0) {
        const QuoteConflict found = ConflictOver(*db_, id, number);
        if (!found.deleted && found.stamp.version == h.version) {
          // Not changed since, so marked: another window sent it meanwhile.
          QuoteHeader sent = h;
          sent.status = QuoteStatus::kSent;
          return SentQuoteRefusal(sent);
        }
        if (conflict != nullptr) *conflict = found;
        if (found.deleted) {
          return StoreError{StoreFault::kChanged,
                            "Cannot save quote " + number + " in the quotes database " + path_ +
                                ": it is no longer there (another program may have deleted it)."
                                " Save it as a copy to keep it."};
        }
        return StoreError{StoreFault::kChanged, ConflictMessage(found, "saved")};
      }
      version = h.version + 1;
    }
    WriteQuoteLines(*db_, id, quote.lines);
    WriteCustomerDetails(*db_, id, h);
    WriteQuoteSummary(*db_, id, quote.lines.size(), totals);
    transaction.Commit();
    MarkSaved(h, id, number, version, user_name_, saved_at);
    h.revision = revision > 1 ? revision : h.revision;
    h.vat_rate = totals.vat_rate;
    h.vat_label = totals.vat_label;
  } catch (const std::exception& e) {
    return Failure("save the quote", e);
  }
  return std::nullopt;
}

StoreResult SqliteQuoteStore::Delete(int64_t id, int64_t version, QuoteConflict* conflict) {
  StoreResult changed;
  StoreResult failure = Guarded("delete the quote", true, [&] {
    Transaction transaction(*db_);
    if (version > 0) {
      const QuoteConflict found = ConflictOver(*db_, id, "");
      if (!found.deleted && found.stamp.version != version) {
        if (conflict != nullptr) *conflict = found;
        changed = StoreError{StoreFault::kChanged, ConflictMessage(found, "deleted")};
        return;
      }
    }
    std::string root;
    {
      Statement find(*db_, "SELECT root_number FROM quotes WHERE id = ?1");
      find.Bind(1, id);
      if (find.Step()) root = find.Text(0);
    }
    Statement remove(*db_, "DELETE FROM quotes WHERE id = ?1");
    remove.Bind(1, id);
    remove.Step();
    // The revision before a deleted latest one is the latest again.
    if (!root.empty()) RelinkRevisions(*db_, root);
    transaction.Commit();
  });
  return failure ? failure : changed;
}

StoreResult SqliteQuoteStore::MarkStatus(Quote& quote, StatusChange change,
                                         QuoteConflict* conflict) {
  const std::string number = quote.header.number;
  if (StoreResult refused = StampChange(quote.header, user_name_, change)) return refused;
  StoreResult refused;
  StoreResult failure = Guarded("change the quote's status", true, [&] {
    Transaction transaction(*db_);
    const int64_t id = quote.header.id;
    Statement row(*db_, "SELECT status, root_number FROM quotes WHERE id = ?1");
    row.Bind(1, id);
    const QuoteConflict found = ConflictOver(*db_, id, number);
    if (found.deleted || found.stamp.version != quote.header.version || !row.Step()) {
      if (conflict != nullptr) *conflict = found;
      refused = StoreError{StoreFault::kChanged, ConflictMessage(found, "marked")};
      return;
    }
    const QuoteStatus from = StatusFromKey(row.Text(0)).value_or(QuoteStatus::kDraft);
    const std::string root = row.Text(1);
    if (auto why = TransitionRefusal(from, change.status)) {
      refused = MarkRefusal(number, change.status, *why);
      return;
    }
    if (from == QuoteStatus::kDraft) {
      // The VAT it goes out with is the table's now, and stays so.
      const std::optional<Quote> stored = ReadQuote(*db_, id);
      const QuoteTotals totals = ComputeTotals(*stored);
      if (totals.error) {
        refused = MarkRefusal(number, change.status, *totals.error);
        return;
      }
      Statement vat(*db_, "UPDATE quotes SET vat_rate = ?2, vat_label = ?3 WHERE id = ?1");
      vat.Bind(1, id);
      vat.Bind(2, totals.vat_rate);
      vat.Bind(3, totals.vat_label);
      vat.Step();
    }
    Statement update(*db_,
                     "UPDATE quotes SET status = ?2, status_on = ?3, version = version + 1,"
                     " saved_by = ?4, saved_at = ?5 WHERE id = ?1");
    update.Bind(1, id);
    update.Bind(2, std::string(StatusKey(change.status)));
    update.Bind(3, change.on);
    update.Bind(4, change.by);
    update.Bind(5, change.at);
    update.Step();
    AppendHistory(*db_, id, change);
    RelinkRevisions(*db_, root);
    transaction.Commit();
  });
  if (failure) return failure;
  if (refused) return refused;
  LoadedQuote loaded = Load(quote.header.id);
  if (!loaded.quote) return loaded.error;
  quote = std::move(*loaded.quote);
  return std::nullopt;
}

}  // namespace pricora
