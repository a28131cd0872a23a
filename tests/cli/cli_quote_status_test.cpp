// pricora-cli and a quote's life: listing by status, marking a quote sent,
// accepted or declined, and what list and show say of it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "cli_fixture.h"
#include "quotes/dates.h"
#include "store/sqlitestore.h"
#include "support/quote_fixtures.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;

// Drives the quotes commands list, show and mark against a SQLite database in the test's data
// folder. The fixture saves five quotes through the store and marks three of them sent, accepted
// and declined; the other two stay drafts, one of them past its last day. Tests then run commands
// through Run or Mark and check the messages and JSON, and read the quote back through a newly
// opened store to see what was really kept. Dates are given as offsets from today, negative for
// the past, and go through this helper.
std::string DaysFromToday(int days) { return *AddDays(TodayIso(), days); }

// Five quotes, one of each kind a listing tells apart, their days counted
// from today so that what has expired stays the same whenever the test runs.
class CliQuoteStatusTest : public CliTest {
 protected:
  // The base SetUp has to run first, as it creates the folder the database goes into. The store is
  // local, so this connection is closed before the test body starts.
  void SetUp() override {
    CliTest::SetUp();
    std::unique_ptr<QuoteStore> store = OpenDatabase();
    draft_ = Saved(*store, "Draft Oy", -2, 20);
    sent_ = Saved(*store, "Sent AB", -10, 3);  // its last day within the week
    expired_ = Saved(*store, "Lapsed Ltd", -40, -10);
    accepted_ = Saved(*store, "Yes GmbH", -5, 25);
    declined_ = Saved(*store, "No SA", -5, 25);
    // One object serves all three marks and is changed between them. The first mark relies on the
    // default status being sent, and the reason is filled in last so that the sent and accepted
    // entries carry none.
    StatusChange change;
    change.on = TodayIso();
    ASSERT_EQ(store->MarkStatus(sent_, change), std::nullopt);
    change.status = QuoteStatus::kAccepted;
    ASSERT_EQ(store->MarkStatus(accepted_, change), std::nullopt);
    change.status = QuoteStatus::kDeclined;
    change.reason = "Price";
    ASSERT_EQ(store->MarkStatus(declined_, change), std::nullopt);
  }

  // Opens a new connection on each call, so a read sees what the database holds and not what
  // another store object remembers. EXPECT is used because ASSERT cannot leave a function that
  // returns a value; the move is needed because a member of a local is not moved out by a plain
  // return.
  std::unique_ptr<QuoteStore> OpenDatabase() const {
    QuoteStore::Opened opened = SqliteQuoteStore::Open((data_ / "quotes.sqlite").string(), false);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }

  // Takes both dates as days from today: -10 and 3 give a quote dated ten days ago whose last day
  // is in three days. The quote is returned after the save, since tests look it up later by the
  // number and id in this copy.
  static Quote Saved(QuoteStore& store, const std::string& customer, int date, int valid_until) {
    Quote quote = test_quotes::Sample(customer, DaysFromToday(date), 1);
    quote.header.valid_until = DaysFromToday(valid_until);
    EXPECT_EQ(store.Save(quote), std::nullopt) << customer;
    return quote;
  }

  // The quote as the database keeps it now.
  Quote Stored(const Quote& quote) const {
    // The store is a temporary that closes at the end of this statement. If loading fails, the
    // caller gets an empty quote, so the test goes on to report failed comparisons instead of
    // reading an empty optional.
    LoadedQuote loaded = OpenDatabase()->Load(quote.header.id);
    EXPECT_TRUE(loaded.quote) << test_quotes::Said(loaded.error);
    return loaded.quote.value_or(Quote{});
  }

  // Puts the command and the quote's number in front of the arguments, and Run adds the data
  // folder behind them: {"sent"} becomes quotes mark, the number, sent, --data and the folder.
  CliRun Mark(const Quote& quote, std::vector<std::string> args) const {
    args.insert(args.begin(), {"quotes", "mark", quote.header.number});
    return Run(args);
  }

  // For runs that must succeed. Output that is not JSON makes parse throw, which ends the test as
  // failed, with the command's own message already reported by the line before.
  static nlohmann::json Json(const CliRun& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
  }

  Quote draft_, sent_, expired_, accepted_, declined_;
};

// A quote can fall under several statuses: Sent AB, with three days left, is open, sent and
// expiring at once. The draft with 20 days left is open but not expiring, and the lapsed draft is
// expired and no longer open.
TEST_F(CliQuoteStatusTest, ListsTheQuotesOfAStatus) {
  const struct {
    std::string status;
    std::set<std::string> customers;
  } cases[] = {
      {"all", {"Draft Oy", "Sent AB", "Lapsed Ltd", "Yes GmbH", "No SA"}},
      {"open", {"Draft Oy", "Sent AB"}},
      {"sent", {"Sent AB"}},
      {"expiring", {"Sent AB"}},
      {"accepted", {"Yes GmbH"}},
      {"declined", {"No SA"}},
      {"expired", {"Lapsed Ltd"}},
  };
  for (const auto& c : cases) {
    const nlohmann::json json =
        Json(Run({"quotes", "list", "--status", c.status, "--format", "json"}));
    // A set, because this test is about which quotes are listed, not their order.
    std::set<std::string> customers;
    for (const auto& q : json["quotes"]) customers.insert(q["customer"].get<std::string>());
    EXPECT_EQ(customers, c.customers) << c.status;
  }
  // Without --status the listing holds all five, the declined and expired ones included. Counting
  // rows also catches a quote listed twice, which the sets above would hide.
  EXPECT_EQ(Json(Run({"quotes", "list", "--format", "json"}))["quotes"].size(), 5u);

  // A status that does not exist is a mistake of the command line, hence 2, and the choices follow
  // one to a line.
  const CliRun wrong = Run({"quotes", "list", "--status", "won"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("Unknown status \"won\"; the choices are:\n  all\n  open"),
            std::string::npos)
      << wrong.err;

  // What a row says of the expired draft: kept a draft, shown expired.
  const nlohmann::json json =
      Json(Run({"quotes", "list", "--status", "expired", "--format", "json"}));
  const nlohmann::json& lapsed = json["quotes"][0];
  EXPECT_EQ(lapsed["number"], expired_.header.number);
  EXPECT_EQ(lapsed["status"], "draft");
  EXPECT_EQ(lapsed["shown_status"], "Expired");
  EXPECT_EQ(lapsed["expired"], true);
  EXPECT_EQ(lapsed["revision"], 1);
  EXPECT_EQ(lapsed["valid_until"], DaysFromToday(-10));
  const auto& columns = json["columns"];
  // Stops the test when there are fewer than two columns, as the unsigned size() - 2 would wrap
  // round to a huge index below.
  ASSERT_GE(columns.size(), 2u);
  EXPECT_EQ(columns[columns.size() - 2], "Status");
  EXPECT_EQ(json["rows"][0][columns.size() - 2], "Expired");
  // Cells of the table are text, so the revision is "1" here, while the quote object above gives
  // it as the number 1.
  EXPECT_EQ(json["rows"][0][columns.size() - 1], "1");
  // In the text form the amounts stay aligned to the right, the status to the left.
  const CliRun text = Run({"quotes", "list", "--status", "accepted"});
  EXPECT_NE(text.out.find("0.00  Accepted         1\n"), std::string::npos) << text.out;
}

TEST_F(CliQuoteStatusTest, MarksAQuoteSentThenAcceptedAsTheSettingsName) {
  // The name of the Settings window, as the window keeps it (trimmed).
  const fs::path settings = temp_.path() / "pricora.conf";
  test_support::WriteFile(settings, "[quotes]\nuser_name=\"  Berit Lund \"\n");
  // Set before the first command, because Run hands env_ to the program at each call.
  env_.settings_file = settings.string();

  ASSERT_EQ(Mark(draft_, {"sent"}).status, 0);
  const std::string yesterday = DaysFromToday(-1);
  // The day of acceptance may lie before the day the quote was marked sent: here sent today,
  // accepted yesterday.
  CliRun run = Mark(draft_, {"accepted", "--by", "Jonas Berg", "--on", yesterday});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Accepted by Jonas Berg on " + yesterday), std::string::npos) << run.out;

  const Quote stored = Stored(draft_);
  EXPECT_EQ(stored.header.status, QuoteStatus::kAccepted);
  ASSERT_EQ(stored.header.history.size(), 2u);
  EXPECT_EQ(stored.header.history[0].status, QuoteStatus::kSent);
  EXPECT_EQ(stored.header.history[0].on, TodayIso());
  // Two names are kept apart: by is who made the mark, taken from the settings, and accepted_by is
  // the customer's person given with --by.
  const StatusChange& accepted = stored.header.history[1];
  EXPECT_EQ(accepted.by, "Berit Lund");
  EXPECT_EQ(accepted.accepted_by, "Jonas Berg");
  EXPECT_EQ(accepted.on, yesterday);

  const nlohmann::json json =
      Json(Run({"quotes", "show", draft_.header.number, "--format", "json"}));
  EXPECT_EQ(json["status"], "accepted");
  EXPECT_EQ(json["shown_status"], "Accepted");
  EXPECT_EQ(json["expired"], false);
  EXPECT_EQ(json["revision"], 1);
  EXPECT_EQ(json["valid_until"], draft_.header.valid_until);
  ASSERT_EQ(json["history"].size(), 2u);
  // Compares the whole object, so a missing or an added key fails too. The time of the mark cannot
  // be known beforehand and is taken from the stored entry; unused texts are written as empty
  // strings, not left out.
  EXPECT_EQ(json["history"][1], nlohmann::json({{"status", "accepted"},
                                                {"by", "Berit Lund"},
                                                {"at", accepted.at},
                                                {"on", yesterday},
                                                {"accepted_by", "Jonas Berg"},
                                                {"reason", ""},
                                                {"note", ""}}));
  run = Run({"quotes", "show", draft_.header.number});
  EXPECT_NE(run.out.find("Status: Accepted\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("History:\n  Sent"), std::string::npos) << run.out;
}

// Status 2 stands for a wrong or missing option, reason or status word, 1 for a date that is well
// placed but cannot be used: 30 February does not exist, and tomorrow has not come yet.
TEST_F(CliQuoteStatusTest, ADeclineNeedsOneOfTheReasons) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string said;
  } cases[] = {
      {{"declined"}, 2, "needs --reason, one of:\n  Price\n  Chose another provider"},
      {{"declined", "--reason", "Cost"}, 2, "Unknown reason \"Cost\"; the choices are:\n  Price"},
      {{"declined", "--reason", "Price", "--by", "Jonas"},
       2,
       "--by is for marking a quote accepted"},
      {{"sent", "--note", "later"}, 2, "--note is for marking a quote declined"},
      {{"draft"}, 2, "Unknown status \"draft\""},
      {{"accepted", "--on", "2026-02-30"}, 1, "\"2026-02-30\" is no date"},
      {{"accepted", "--on", DaysFromToday(1)}, 1, "is still to come"},
  };
  // Taken before the refused marks and compared after the last of them, so a single refusal that
  // wrote something would show.
  const Quote before = Stored(draft_);
  for (const auto& c : cases) {
    const CliRun run = Mark(draft_, c.args);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  EXPECT_EQ(Stored(draft_), before);

  // The reason has to be one of the list, while the note is free text. The quote is still a draft:
  // it can be declined without having been marked sent, so its history holds one entry.
  ASSERT_EQ(
      Mark(draft_, {"declined", "--reason", "Chose another provider", "--note", "Nordlys"}).status,
      0);
  const Quote stored = Stored(draft_);
  ASSERT_EQ(stored.header.history.size(), 1u);
  EXPECT_EQ(stored.header.history[0].reason, "Chose another provider");
  EXPECT_EQ(stored.header.history[0].note, "Nordlys");
}

TEST_F(CliQuoteStatusTest, RefusedMarksChangeNothing) {
  const Quote declined = Stored(declined_);
  // Read back from the database, so it includes the decline that SetUp stored, and the later
  // comparison covers the history as well.
  CliRun run = Mark(declined_, {"sent"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(
      run.err.find("Quote " + declined_.header.number + " was not marked sent: it was declined"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(Mark(declined_, {"accepted"}).status, 1);
  EXPECT_EQ(Stored(declined_), declined);
  // Accepting twice is refused too, not taken as already done.
  EXPECT_EQ(Mark(accepted_, {"accepted"}).status, 1);

  // An expired quote is accepted only when asked again with --yes.
  const Quote lapsed = Stored(expired_);
  // The refusal has to name the quote's last day and the option that overrides it, and leave the
  // quote as it was.
  run = Mark(expired_, {"accepted"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("valid until " + DaysFromToday(-10)), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--yes"), std::string::npos) << run.err;
  EXPECT_EQ(Stored(expired_), lapsed);
  run = Mark(expired_, {"accepted", "--yes"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Stored(expired_).header.status, QuoteStatus::kAccepted);
}

TEST_F(CliQuoteStatusTest, ARevisionIsMarkedByItsNumber) {
  std::unique_ptr<QuoteStore> store = OpenDatabase();
  // Built from the stored quote, not from the fixture's copy, so it starts from the state after
  // the mark. Its number is the first one's with -2 added.
  Quote revision = MakeRevision(Stored(sent_), TodayIso());
  ASSERT_EQ(store->Save(revision), std::nullopt);
  ASSERT_EQ(revision.header.number, sent_.header.number + "-2");

  const nlohmann::json marked = Json(Mark(revision, {"sent", "--format", "json"}));
  EXPECT_EQ(marked["number"], revision.header.number);
  EXPECT_EQ(marked["status"], "sent");
  // The sent quote already had an entry of its own; a count of one shows that the revision starts
  // with an empty history.
  EXPECT_EQ(marked["history"].size(), 1u);

  // The listing shows the newest revision; the one sent before is superseded.
  const nlohmann::json listed =
      Json(Run({"quotes", "list", "--search", "Sent AB", "--format", "json"}));
  ASSERT_EQ(listed["quotes"].size(), 1u);
  EXPECT_EQ(listed["quotes"][0]["number"], revision.header.number);
  EXPECT_EQ(listed["quotes"][0]["revision"], 2);
  // The older revision drops out of the listing but can still be shown by its own number.
  const nlohmann::json first =
      Json(Run({"quotes", "show", sent_.header.number, "--format", "json"}));
  EXPECT_EQ(first["shown_status"], "Superseded");
}

// Uses the plain fixture, whose folder has no quotes database. A mark has to look for the quote
// without creating the file.
TEST_F(CliTest, MarkingMakesNoDatabase) {
  const CliRun run = Run({"quotes", "mark", "Q-2026-0001", "sent"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("There is no quote Q-2026-0001"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(data_ / "quotes.sqlite"));
}

}  // namespace
}  // namespace pricora::testing
