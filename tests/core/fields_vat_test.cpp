#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/fields.h"
#include "pricing/vat.h"

namespace pricora {
namespace {

TEST(GetField, SplitsAtEveryComma) {
  const struct {
    const char* text;
    int n;
    const char* field;
  } cases[] = {
      {"a,b,,d", 0, "a"},
      {"a,b,,d", 1, "b"},
      {"a,b,,d", 2, ""},
      {"a,b,,d", 3, "d"},
      {"a,b,,d", 4, ""},
      {",x", 0, ""},
      {",x", 1, "x"},
      {"abc", 0, "abc"},
      {"abc", 1, ""},
      {"a,", 1, ""},
      {"", 0, ""},
      {"a,b", -1, ""},
      {"\"Big, fast\",9", 0, "\"Big"},  // no quoting in record lines
      {" a , b", 1, " b"},              // no trimming either
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
    EXPECT_EQ(GetField(c.text, c.n), c.field);
  }
  EXPECT_EQ(GetField("a;b;c", 1, ';'), "b");
}

TEST(GetField, OnlyTheLastFieldIsCutTo100Characters) {
  const std::string long_name(150, 'x');
  EXPECT_EQ(GetField("kind," + long_name, 1), std::string(100, 'x'));
  EXPECT_EQ(GetField(long_name, 0), std::string(100, 'x'));
  EXPECT_EQ(GetField("kind," + long_name + ",9", 1), long_name);
}

TEST(FieldSearches, CountFieldIndexAndFindLine) {
  EXPECT_EQ(CountOccurrences("a,b,,d", ","), 3);
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 3);  // overlapping starts count
  EXPECT_EQ(CountOccurrences("abc", ","), 0);

  EXPECT_EQ(FieldIndex("Key,Name,Version", "name"), 1);
  EXPECT_EQ(FieldIndex("Key,NAME,name", "Name"), 1);  // first match wins
  EXPECT_EQ(FieldIndex("Key,Name", "Version"), -1);
  EXPECT_EQ(FieldIndex("Key;Name", "Name", ';'), -1);  // always the comma

  const std::vector<std::string> lines = {"plan,Basic,10", "plan,Pro,20", "websupport,Pro,5"};
  EXPECT_EQ(FindLine(lines, 1, "Pro"), 1);
  EXPECT_EQ(FindLine(lines, 0, "websupport"), 2);
  EXPECT_EQ(FindLine(lines, 1, "pro"), -1);  // case matters
  EXPECT_EQ(FindLine(lines, 1, "Gold"), -1);
  EXPECT_EQ(FindLine({}, 1, "Pro"), -1);
}

TEST(SplitLines, AnyLineBreakAndNoTrailingEmptyEntry) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n"), (Lines{"a"}));
  EXPECT_EQ(SplitLines("a\n\nb\n\n"), (Lines{"a", "", "b", ""}));
  EXPECT_EQ(SplitLines(",\r\n12,12\r\n"), (Lines{",", "12,12"}));
  EXPECT_EQ(SplitLines("\r\r\n"), (Lines{"", ""}));
  EXPECT_EQ(SplitLines(""), Lines{});
}

TEST(Vat, TableOfEightCountries) {
  EXPECT_EQ(VATCountryNames(), (std::vector<std::string>{"Finland", "France", "Germany", "Greece",
                                                         "Ireland", "Spain", "Sweden", "UK"}));
  const struct {
    const char* country;
    double rate;
  } cases[] = {{"Finland", 24}, {"France", 20}, {"Germany", 19}, {"Greece", 24}, {"Ireland", 23},
               {"Spain", 21},   {"Sweden", 25}, {"UK", 20},      {"gREECE", 24}, {"uk", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    EXPECT_EQ(GetVATRate(c.country), c.rate);
  }
}

TEST(Vat, UnknownCountryIsAClearError) {
  for (const char* name : {"Italy", "", "Greece ", "U K"}) {
    SCOPED_TRACE(name);
    try {
      GetVATRate(name);
      ADD_FAILURE() << "no error";
    } catch (const UnknownCountryError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + std::string(name) + "\""), std::string::npos);
    }
  }
  EXPECT_THROW(CalcVAT(100, "Italy", true), UnknownCountryError);
}

TEST(Vat, CalcVatRoundsTheFinalValueToCents) {
  const struct {
    double amount;
    const char* country;
    double vat;
    double with_amount;
  } cases[] = {
      {100, "Greece", 24, 124},
      {12.34, "Germany", 2.34, 14.68},
      {57.5, "Greece", 13.8, 71.3},
      {270, "Germany", 51.3, 321.3},
      {0, "UK", 0, 0},
      {0.125, "UK", 0.03, 0.15},  // 0.025 and 0.15: halves go up
      {-10, "Sweden", -2.5, -12.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " " + c.country);
    EXPECT_EQ(CalcVAT(c.amount, c.country, false), c.vat);
    EXPECT_EQ(CalcVAT(c.amount, c.country, true), c.with_amount);
  }
}

// Every cent amount up to 10,000.00 in every country: the VAT and the total
// are the exact decimal results rounded to cents (halves away from zero), and
// VAT plus net is the total.
TEST(Vat, EveryCentAmountRoundsLikeExactDecimalArithmetic) {
  const std::vector<std::string> countries = VATCountryNames();
  const int rates[] = {24, 20, 19, 24, 23, 21, 25, 20};
  for (size_t i = 0; i < countries.size(); ++i) {
    SCOPED_TRACE(countries[i]);
    const int64_t rate = rates[i];
    int wrong_vat = 0, wrong_total = 0, unbalanced = 0;
    for (int64_t cents = 1; cents <= 1000000; ++cents) {
      const double amount = static_cast<double>(cents) / 100;
      // In hundredths of a cent the VAT is exactly cents x rate.
      const int64_t vat_cents = (cents * rate + 50) / 100;
      const int64_t total_cents = cents + vat_cents;
      const double vat = CalcVAT(amount, countries[i], false);
      const double total = CalcVAT(amount, countries[i], true);
      if (vat != static_cast<double>(vat_cents) / 100) ++wrong_vat;
      if (total != static_cast<double>(total_cents) / 100) ++wrong_total;
      if (std::llround(vat * 100) + cents != std::llround(total * 100)) ++unbalanced;
    }
    EXPECT_EQ(wrong_vat, 0);
    EXPECT_EQ(wrong_total, 0);
    EXPECT_EQ(unbalanced, 0);
  }
}

}  // namespace
}  // namespace pricora
