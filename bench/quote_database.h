#pragma once
// A quotes database at the size of years of use, 10,000 quotes of 10 lines,
// in a temporary folder removed at the end: what the store's and the Open
// dialog's benchmarks measure against.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "pricing/catalogue.h"
#include "store/sqlitestore.h"
#include "tests/support/quote_fixtures.h"

namespace pricora::bench {

inline constexpr int kQuotes = 10000;
inline constexpr int kLinesPerQuote = 10;

struct QuoteDatabase {
  std::filesystem::path folder;
  std::filesystem::path database;
  std::unique_ptr<QuoteStore> store;

  QuoteDatabase() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pricora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    database = folder / kQuotesFileName;
    {
      // Filled without waiting for the disk: the measured saves wait.
      QuoteStore::Opened fill = SqliteQuoteStore::Open(database.string(), false);
      if (!fill.store) {
        std::fprintf(stderr, "%s\n", fill.error.c_str());
        std::abort();
      }
      // Surnames for the customers; each stands in 1 % of the quotes.
      static const char* const kNames[] = {
          "Abbott", "Bauer",   "Castillo", "Dubois", "Eriksson", "Fischer", "Garcia",
          "Hansen", "Ivanova", "Jensen",   "Kowalski", "Larsen", "Moreau",  "Novak",
          "Olsen",  "Papadopoulos", "Quinn", "Rossi", "Schmidt", "Torres",  "Ueda",
          "Varga",  "Weber",   "Xu",       "Young"};
      for (int i = 0; i < kQuotes; ++i) {
        const std::string customer =
            std::string(kNames[i % 25]) + " " + kNames[(i / 25) % 4] + " Ltd " + std::to_string(i);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2024 + i % 3, 1 + i % 12, 1 + i % 28);
        Quote quote = test_quotes::Sample(customer, date, kLinesPerQuote);
        if (fill.store->Save(quote)) std::abort();
      }
    }
    store = std::move(SqliteQuoteStore::Open(database.string()).store);
    if (!store) std::abort();
  }
  ~QuoteDatabase() {
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  QuoteDatabase(const QuoteDatabase&) = delete;
  QuoteDatabase& operator=(const QuoteDatabase&) = delete;
};

}  // namespace pricora::bench
