// One table of cases, run against both stores: the quotes database on this
// computer and a shared store on a PostgreSQL server of the test's own.
#include "quotes/dates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stores/store_fixture.h"
#include "support/quote_fixtures.h"

namespace pricora {
namespace {

using QuoteStoreTest = test_store::BothStores;

// Quote `n` of this year: numbers are of the year a quote is first saved in.
std::string Q(int n) {
  // The padding makes Q(1) end in "-0001". When today is in 2026 the whole number reads
  // "Q-2026-0001".
  char text[16];
  std::snprintf(text, sizeof text, "-%04d", n);
  return "Q-" + TodayIso().substr(0, 4) + text;
}

// Keeps the listing's own order, so a comparison with the result checks the sorting as well as
// which quotes were found.
std::vector<std::string> Numbers(const QuoteListing& listing) {
  std::vector<std::string> numbers;
  for (const QuoteSummary& s : listing.quotes) numbers.push_back(s.number);
  return numbers;
}

TEST_P(QuoteStoreTest, SavesAndReadsBackEveryField) {
  Quote quote = test_quotes::Sample("Café Ørsted & Søn's \"shop\"", "2026-03-02", 3);
  quote.header.reference = "PO 100%_done";
  quote.header.notes = "Line one\nline two";
  quote.header.vat_treatment = VatTreatment::kReverseCharge;
  quote.header.currency = {"SEK", 11.4, "2026-03-01"};
  {
    // The block closes this connection before the quote is read back, so what the next one loads
    // must have come from the database.
    auto store = Open();
    ASSERT_EQ(store->Save(quote), std::nullopt);
  }
  // Save writes the number and id into the caller's quote. The number is the year's first because
  // every test starts on an empty store.
  EXPECT_EQ(quote.header.number, Q(1));
  EXPECT_GT(quote.header.id, 0);

  auto store = Open();
  LoadedQuote loaded = store->Load(quote.header.id);
  ASSERT_TRUE(loaded.quote) << test_quotes::Said(loaded.error);
  EXPECT_EQ(*loaded.quote, quote);

  // Saved again: the lines are replaced, the number stays.
  quote.lines.erase(quote.lines.begin());
  // The sample had three lines. With the first erased, index 0 is the former second line, and two
  // lines remain, which is the line_count expected of the listing below.
  quote.lines[0].quantity = 7;
  quote.header.customer = "Renamed";
  ASSERT_EQ(store->Save(quote), std::nullopt);
  EXPECT_EQ(quote.header.number, Q(1));
  EXPECT_EQ(store->Load(quote.header.id).quote, quote);

  const QuoteListing listing = store->List();
  ASSERT_EQ(listing.quotes.size(), 1u);
  EXPECT_EQ(listing.quotes[0].line_count, 2);
  // The expected net is worked out from the quote in memory, so the listing must reflect the
  // replaced lines and the new quantity of 7, not the first save.
  EXPECT_EQ(listing.quotes[0].net, ComputeTotals(quote).net);
  EXPECT_EQ(listing.quotes[0].currency, "SEK");

  ASSERT_EQ(store->Delete(quote.header.id), std::nullopt);
  EXPECT_TRUE(store->List().quotes.empty());
  EXPECT_EQ(store->Load(quote.header.id).quote, std::nullopt);
  EXPECT_TRUE(store->Load(quote.header.id).error);
}

TEST_P(QuoteStoreTest, NumbersAreOfTheYearOfSavingAndNeverGivenAgain) {
  auto store = Open();
  auto second = Open();  // another running program on the same file
  // Returns its own copy of the quote so that callers see the number and id Save filled in. EXPECT
  // is used because ASSERT returns without a value, which a lambda returning a Quote cannot do.
  auto save = [](QuoteStore& s, const std::string& date) {
    Quote q = test_quotes::Sample("C", date, 1);
    EXPECT_EQ(s.Save(q), std::nullopt);
    return q;
  };
  // The year is the one the quote is first saved in, whatever date it carries.
  const std::string year = "Q-" + TodayIso().substr(0, 4) + "-";
  EXPECT_EQ(save(*store, "2026-01-05").header.number, year + "0001");
  // The second connection continues at 0002, so the count is shared through the database and not
  // held by a connection. The quote's date in 2031 has no say in the number.
  EXPECT_EQ(save(*second, "2031-02-05").header.number, year + "0002");
  Quote third = save(*store, "2026-02-06");
  EXPECT_EQ(third.header.number, year + "0003");
  // The quote deleted here holds the highest number. Taking the highest one left and adding one
  // would give 0003 a second time; the next save must get 0004.
  ASSERT_EQ(store->Delete(third.header.id), std::nullopt);
  EXPECT_EQ(save(*second, "2019-12-31").header.number, year + "0004");

  // Save as copy: the same quote without its id, number and version.
  Quote copy = third;
  copy.header.id = 0;
  copy.header.number.clear();
  copy.header.version = 0;
  ASSERT_EQ(store->Save(copy), std::nullopt);
  EXPECT_EQ(copy.header.number, year + "0005");

  // A quote another program deleted is not brought back by a save.
  ASSERT_EQ(second->Delete(copy.header.id), std::nullopt);
  copy.header.customer = "Changed";
  // The copy still carries its id and version, so this is a save over an existing quote and must
  // not turn into an insert. The message names the number, and the unsaved edit stays in the
  // caller's quote.
  const StoreResult error = store->Save(copy);
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find(year + "0005"), std::string::npos) << *error;
  EXPECT_EQ(copy.header.customer, "Changed");
}

// Two windows on one database: a save is taken only over the version it was
// read at. The later one is refused, names who saved and when, and writes
// nothing; a delete of a quote saved since is refused the same way.
TEST_P(QuoteStoreTest, ASaveOverAnotherWindowsSaveIsRefused) {
  auto first = Open();
  auto second = Open();
  first->SetUserName("Anna");
  second->SetUserName("Ben");
  Quote created = test_quotes::Sample("Acme GmbH", "2026-03-02", 2);
  ASSERT_EQ(first->Save(created), std::nullopt);
  EXPECT_EQ(created.header.version, 1);
  EXPECT_EQ(created.header.saved_by, "Anna");

  // Both windows read the quote at version 1. The save of `mine` below raises the stored version
  // to 2, which leaves `theirs` out of date.
  Quote mine = *first->Load(created.header.id).quote;
  Quote theirs = *second->Load(created.header.id).quote;
  const int64_t seen = first->DataVersion();
  mine.lines[0].quantity = 4;
  mine.header.notes = "Four of them";
  ASSERT_EQ(first->Save(mine), std::nullopt);
  EXPECT_EQ(mine.header.version, 2);
  // The other window learns of the save by the data version.
  EXPECT_NE(second->DataVersion(), seen);

  theirs.header.customer = "Acme AG";
  QuoteConflict conflict;
  // `theirs` still says version 1 while the store holds 2, so the save is refused. The conflict
  // describes the stored save: version 2, made by Anna.
  const StoreResult refused = second->Save(theirs, &conflict);
  ASSERT_TRUE(refused);
  EXPECT_EQ(conflict.number, created.header.number);
  EXPECT_FALSE(conflict.deleted);
  EXPECT_EQ(conflict.stamp.version, 2);
  EXPECT_EQ(conflict.stamp.saved_by, "Anna");
  // The time of the save cannot be known beforehand, so the expected text is built from the stamp
  // the conflict returned.
  EXPECT_NE(refused->message.find("was saved by Anna at " + conflict.stamp.saved_at.substr(0, 16)),
            std::string::npos)
      << *refused;
  EXPECT_EQ(theirs.header.version, 1);  // nothing in the quote changed either
  const Quote stored = *first->Load(created.header.id).quote;
  // Comparing the whole quote shows that the refused save left no part of itself behind, in the
  // header or in the lines.
  EXPECT_EQ(stored, mine);
  EXPECT_EQ(stored.header.customer, "Acme GmbH");

  // A delete over a version it did not see is refused too; without a
  // version it goes through.
  conflict = QuoteConflict{};
  // The conflict was emptied first, so the version checked next must come from this refused delete
  // and not from the refused save before it.
  EXPECT_TRUE(second->Delete(created.header.id, theirs.header.version, &conflict));
  EXPECT_EQ(conflict.stamp.version, 2);
  EXPECT_TRUE(first->Load(created.header.id).quote);
  ASSERT_EQ(second->Delete(created.header.id), std::nullopt);
  EXPECT_EQ(first->StampOf(created.header.id), std::nullopt);
}

TEST_P(QuoteStoreTest, ListsNewestFirstAndSearchesPlainText) {
  auto store = Open();
  // The customers come in near pairs. If % and _ worked as wildcards, "100%" would also find "1000
  // Widgets" and "under_" would also find "Undersea Ltd".
  const std::pair<const char*, const char*> quotes[] = {
      {"100% Widgets", "2026-01-10"},     // Q(1)
      {"1000 Widgets", "2026-03-01"},     // Q(2)
      {"Under_score Ltd", "2026-02-01"},  // Q(3)
      {"Undersea Ltd", "2026-02-01"},     // Q(4)
      {"O'Brien \\ Sons", "2026-01-20"},  // Q(5)
      {"Müller Ωμέγα", "2026-01-01"},     // Q(6)
  };
  for (const auto& [customer, date] : quotes) {
    Quote q = test_quotes::Sample(customer, date, 1);
    q.header.reference = std::string("ref ") + date;
    ASSERT_EQ(store->Save(q), std::nullopt);
  }
  using N = std::vector<std::string>;
  // Sorted by the quote's date, latest first, not by the order of saving. Q(3) and Q(4) share
  // 2026-02-01, and there the higher number comes first.
  EXPECT_EQ(Numbers(store->List()), (N{Q(2), Q(4), Q(3), Q(5),
                                       Q(1), Q(6)}));
  // An empty search matches every quote, and the 2 keeps only the first two of the sorted list.
  EXPECT_EQ(Numbers(store->List("", 2)), (N{Q(2), Q(4)}));
  // A search may match the customer, the reference or a part of the number: Q(2) without its "Q-"
  // still finds that quote. The text with the apostrophe must be looked for as it stands and so
  // finds nothing.
  const std::pair<std::string, N> searches[] = {
      {"100%", {Q(1)}},
      {"under_", {Q(3)}},
      {"_", {Q(3)}},
      {"o'brien", {Q(5)}},
      {"\\ s", {Q(5)}},
      {"UNDERSEA", {Q(4)}},
      {Q(2).substr(2), {Q(2)}},
      {"ref 2026-02", {Q(4), Q(3)}},
      {"' OR 1=1 --", {}},
      {"%", {Q(1)}},
      // The case of every letter is ignored, not of A to Z only.
      {"MÜLLER", {Q(6)}},
      {"ΩΜΈΓΑ", {Q(6)}},
      {"q" + Q(2).substr(1), {Q(2)}},
  };
  for (const auto& [search, expected] : searches) {
    const QuoteListing listing = store->List(search);
    // Without this check, a search that failed could pass for one that rightly found nothing.
    EXPECT_FALSE(listing.error);
    EXPECT_EQ(Numbers(listing), expected) << search;
  }
  EXPECT_EQ(store->LoadByNumber("q" + Q(4).substr(1)).quote->header.customer, "Undersea Ltd");
  EXPECT_TRUE(store->LoadByNumber(Q(99)).not_found());
}

TEST_P(QuoteStoreTest, KeepsMarkupsCurrenciesAndTheListsCurrency) {
  Markups markups;
  markups.Set(Service::kStravo, 25);
  markups.Set(Service::kNodefarm, 12.5);
  {
    auto store = Open();
    // A new store holds no markups and no currency choice yet. Loading must then succeed and give
    // the defaults: unchanged markups and EUR.
    Markups fresh;
    ASSERT_EQ(store->LoadMarkups(fresh), std::nullopt);
    EXPECT_EQ(fresh, Markups{});
    std::string base;
    ASSERT_EQ(store->LoadBaseCurrency(base), std::nullopt);
    EXPECT_EQ(base, "EUR");
    ASSERT_EQ(store->SaveMarkups(markups), std::nullopt);
    ASSERT_EQ(store->SaveCurrency({"GBP", 0.85, "2026-03-01"}, "EUR"), std::nullopt);
    ASSERT_EQ(store->SaveCurrency({"SEK", 11.2, "2026-03-01"}, "EUR"), std::nullopt);
    // The second SEK rate against EUR replaces the first, so 11.4 and its later date are what the
    // list must show.
    ASSERT_EQ(store->SaveCurrency({"SEK", 11.4, "2026-03-05"}, "EUR"), std::nullopt);
    ASSERT_EQ(store->SaveBaseCurrency("CHF"), std::nullopt);

    // Each refused call breaks one rule: a code in small letters, a rate of zero, a date that is
    // none, a base of four letters. The markup of -101 lies just below the lowest allowed, -100.
    EXPECT_TRUE(store->SaveCurrency({"gbp", 1, "2026-03-01"}, "EUR"));
    EXPECT_TRUE(store->SaveCurrency({"USD", 0, "2026-03-01"}, "EUR"));
    EXPECT_TRUE(store->SaveCurrency({"USD", 1.1, "yesterday"}, "EUR"));
    EXPECT_TRUE(store->SaveBaseCurrency("EURO"));
    Markups bad;
    bad.Set(Service::kWebnest, -101);
    EXPECT_EQ(test_quotes::Said(store->SaveMarkups(bad)),
              "Cannot save the markups: the markup of Webnest must lie between -100% and "
              "100000%.");
  }
  auto store = Open();
  Markups read;
  ASSERT_EQ(store->LoadMarkups(read), std::nullopt);
  EXPECT_EQ(read, markups);
  // Rates belong to the price lists' currency they were set against: none
  // of them converts prices in CHF.
  std::vector<CurrencyRate> currencies;
  ASSERT_EQ(store->ListCurrencies(currencies, "CHF"), std::nullopt);
  EXPECT_TRUE(currencies.empty());
  ASSERT_EQ(store->ListCurrencies(currencies, "EUR"), std::nullopt);
  EXPECT_EQ(currencies,
            (std::vector<CurrencyRate>{{"GBP", 0.85, "2026-03-01"}, {"SEK", 11.4, "2026-03-05"}}));
  ASSERT_EQ(store->SaveCurrency({"GBP", 0.93, "2026-03-06"}, "CHF"), std::nullopt);
  std::vector<KeptRate> kept;
  ASSERT_EQ(store->ListKeptRates(kept), std::nullopt);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].base, "CHF");
  EXPECT_EQ(kept[1].base, "EUR");
  ASSERT_EQ(store->DeleteCurrency("GBP"), std::nullopt);
  // The vector still holds two rates from the earlier call. A size of 1 afterwards shows that the
  // call replaces its contents instead of adding to them.
  ASSERT_EQ(store->ListCurrencies(currencies, "EUR"), std::nullopt);
  EXPECT_EQ(currencies.size(), 1u);
  std::string base;
  ASSERT_EQ(store->LoadBaseCurrency(base), std::nullopt);
  EXPECT_EQ(base, "CHF");
}

TEST_P(QuoteStoreTest, RefusesAQuoteItCouldNotReadBack) {
  auto store = Open();
  // Each change spoils one thing in an otherwise valid sample dated 2026-03-02, so the message can
  // only be about that. The functions capture nothing, which lets them be kept as plain pointers.
  struct Case {
    void (*change)(Quote&);
    const char* error;
  };
  const Case cases[] = {
      {[](Quote& q) { q.header.date = "02.03.2026"; },
       "Cannot save the quote: its date \"02.03.2026\" is no date such as 2026-03-31."},
      {[](Quote& q) { q.header.valid_until = ""; },
       "Cannot save the quote: its valid-until date \"\" is no date such as 2026-03-31."},
      {[](Quote& q) { q.header.valid_until = "2026-03-01"; },
       "Cannot save the quote: it is valid until 2026-03-01, before its date 2026-03-02."},
      {[](Quote& q) { q.header.currency.code = "Kr"; },
       "Cannot save the quote: a currency code is not three letters A to Z."},
      {[](Quote& q) { q.header.customer = std::string(kTextFieldLimit + 1, 'c'); },
       "Cannot save the quote: its customer is longer than 1 KB."},
      {[](Quote& q) { q.header.reference = std::string(kTextFieldLimit + 1, 'r'); },
       "Cannot save the quote: its reference is longer than 1 KB."},
      {[](Quote& q) { q.header.notes = std::string(kNotesLimit + 1, 'n'); },
       "Cannot save the quote: its notes are longer than 64 KB."},
      {[](Quote& q) { q.lines[0].quantity = 0; },
       "Cannot save the quote: Line 1: the quantity must be a whole number from 1 to 1000000."},
  };
  for (const Case& c : cases) {
    Quote quote = test_quotes::Sample("C", "2026-03-02", 1);
    c.change(quote);
    EXPECT_EQ(test_quotes::Said(store->Save(quote)), c.error);
    // An id still 0 means the refused quote was not marked as stored. The empty list after the
    // loop shows that nothing was written either.
    EXPECT_EQ(quote.header.id, 0);
  }
  EXPECT_TRUE(store->List().quotes.empty());
}

TEST_P(QuoteStoreTest, TextsAtTheirLimitsAreKeptWhole) {
  auto store = Open();
  Quote quote = test_quotes::Sample("C", "2026-03-02", 1);
  quote.header.customer = std::string(kTextFieldLimit, 'c');
  // The limit counts bytes. The euro sign takes three, so the notes are exactly at the limit, and
  // losing even one byte would break the last character.
  quote.header.notes = std::string(kNotesLimit - 3, 'n') + "\xE2\x82\xAC";  // ends in a euro sign
  ASSERT_EQ(store->Save(quote), std::nullopt);
  EXPECT_EQ(store->Load(quote.header.id).quote->header, quote.header);
}

TEST(QuoteTexts, AreCutAtACharactersStart) {
  const std::string euro = "\xE2\x82\xAC";
  const struct {
    std::string text;
    size_t limit;
    std::string cut;
  } cases[] = {
      {"abc", 3, "abc"}, {"abcd", 3, "abc"}, {"a" + euro, 3, "a"},
      {"a" + euro, 4, "a" + euro}, {euro + euro, 5, euro}, {"", 0, ""},
  };
  // "a" and a euro sign make 4 bytes. A limit of 3 would fall inside the sign, so all of it goes
  // and "a" is left.
  for (const auto& c : cases) EXPECT_EQ(CutToLimit(c.text, c.limit), c.cut) << c.text << " " << c.limit;
}

// The prefix is empty, so a test's name ends in just "/Sqlite" or "/Postgres". QuoteTexts needs no
// store and runs once.
INSTANTIATE_TEST_SUITE_P(, QuoteStoreTest, test_store::kBothStores, test_store::StoreName);

}  // namespace
}  // namespace pricora
