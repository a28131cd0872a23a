// The CSV reader and writer: reading a table, writing it and reading that
// again gives the same table, and writing is stable from then on. The first
// byte chooses the fixed-column setting (the price grid has one, export grids
// none); the rest is the CSV text.
#include <cstdint>
#include <string>

#include "base/csv.h"
#include "base/textgrid.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace pricora;

void CheckSameTable(const TextGrid& a, const TextGrid& b) {
  FUZZ_CHECK(a.ColCount() == b.ColCount());
  FUZZ_CHECK(a.RowCount() == b.RowCount());
  for (int c = 0; c < a.ColCount(); ++c) {
    FUZZ_CHECK(a.ColumnTitle(c) == b.ColumnTitle(c));
    for (int r = 1; r < a.RowCount(); ++r) FUZZ_CHECK(a.Cell(c, r) == b.Cell(c, r));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int fixed_cols = data[0] & 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  TextGrid first;
  first.fixed_cols = fixed_cols;
  LoadGridFromCsv(first, text);
  FUZZ_CHECK(first.ColCount() <= kMaxGridColumns + fixed_cols);
  FUZZ_CHECK(first.RowCount() <= kMaxGridRows + 1);

  const std::string written = SaveGridToCsv(first);
  TextGrid second;
  second.fixed_cols = fixed_cols;
  // What the writer made is within the limits, so it is read whole.
  FUZZ_CHECK(LoadGridFromCsv(second, written));
  CheckSameTable(first, second);
  FUZZ_CHECK(SaveGridToCsv(second) == written);
  return 0;
}
