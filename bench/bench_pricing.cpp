// The two calculations whose cost grows with the price list: the Dealerdesk
// table (load and recalculation) against the floor of parsing its numbers and
// printing its results, and Stravo with more and more ticked add-ons.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fields.h"
#include "base/textgrid.h"
#include "bench/dealerdesk_list.h"
#include "bench/in_turns.h"
#include "bench/ratio_reporter.h"
#include "pricing/dealerdesk.h"
#include "pricing/pages.h"
#include "pricing/pricefiles.h"

namespace {

using namespace pricora;

// The Dealerdesk list and the userdata.csv lines that go over it.
struct DealerDeskInput {
  std::string csv;
  std::optional<std::vector<std::string>> userdata;
};

DealerDeskInput MakeDealerDesk(int rows) {
  bench::DealerDeskList list = bench::MakeDealerDeskList(rows);
  return {std::move(list.csv), std::move(list.userdata)};
}

// The price grid as the Dealerdesk page loads it.
TextGrid LoadedTable(const DealerDeskInput& in) {
  TextGrid prices;
  prices.fixed_cols = 1;
  LoadPriceTable(prices, in.csv, in.userdata);
  return prices;
}

void BM_DealerDesk(benchmark::State& state) {
  const DealerDeskInput in = MakeDealerDesk(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const TextGrid prices = LoadedTable(in);
    CalcOutcome out = DealerDeskCalculate(prices, 3, 45);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The two halves apart, to see where the time goes.
void BM_DealerDeskLoadOnly(benchmark::State& state) {
  const DealerDeskInput in = MakeDealerDesk(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TextGrid prices = LoadedTable(in);
    benchmark::DoNotOptimize(prices);
  }
}

void BM_DealerDeskCalculateOnly(benchmark::State& state) {
  const DealerDeskInput in = MakeDealerDesk(static_cast<int>(state.range(0)));
  const TextGrid prices = LoadedTable(in);
  for (auto _ : state) {
    CalcOutcome out = DealerDeskCalculate(prices, 3, 45);
    benchmark::DoNotOptimize(out);
  }
}

// The least any implementation must do, done the cheapest correct way: find
// the fields of every line, read the six numbers of the table and the two of
// the user's prices with from_chars, compute the five amounts and write each
// as whole tenths (rounded to nearest, halves away from zero) with integer
// to_chars into a text that is kept. What it leaves out is listed in README.md.
std::vector<std::string> DealerDeskFloor(const DealerDeskInput& in, size_t rows) {
  auto number = [](std::string_view field) {
    double v = 0;
    std::from_chars(field.data(), field.data() + field.size(), v);
    return v;
  };
  auto one_decimal = [](double amount) {
    const long long tenths = std::llround(amount * 10);
    char buf[32];
    char* p = buf;
    if (tenths < 0) *p++ = '-';
    const unsigned long long whole = static_cast<unsigned long long>(std::llabs(tenths));
    // Room kept for the point and the tenth.
    p = std::to_chars(p, buf + sizeof buf - 2, whole / 10).ptr;
    *p++ = '.';
    *p++ = static_cast<char>('0' + whole % 10);
    return std::string(buf, p);
  };
  std::vector<std::string> out;
  out.reserve(rows * 5);
  std::string_view text = in.csv;
  text.remove_prefix(text.find('\n') + 1);  // titles
  size_t row = 1;
  while (!text.empty()) {
    const size_t end = text.find('\r');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 2);
    double v[6];
    size_t start = line.find(',') + 1;
    for (double& value : v) {
      const size_t comma = line.find(',', start);
      value = number(line.substr(start, comma - start));
      start = comma + 1;
    }
    const std::string_view user = (*in.userdata)[row++];
    const size_t comma = user.find(',');
    v[2] = number(user.substr(0, comma));
    v[3] = number(user.substr(comma + 1));
    const double units = std::ceil(45 / (v[5] > 1 ? v[4] : 3 * v[4]));
    const double amounts[5] = {v[0] * units * 3, v[0] * v[1] * units, v[2] * units,
                               v[2] * v[3] * units, (v[2] * v[3] - v[0] * v[1]) * units};
    for (double a : amounts) out.push_back(one_decimal(a));
  }
  return out;
}

void BM_DealerDeskFloor(benchmark::State& state) {
  const DealerDeskInput in = MakeDealerDesk(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> out = DealerDeskFloor(in, static_cast<size_t>(state.range(0)));
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// BM_DealerDesk against BM_DealerDeskFloor measured in pairs: every iteration
// times both in turn (which one goes first alternates) with this thread's CPU
// clock, and the ratio of the pair is kept. On a busy machine a slow spell
// then weighs on both sides of a ratio alike, where two benchmarks run one
// after the other can meet different loads. `ratio` is the median of the
// iteration's ratios; with --benchmark_repetitions, the min and max rows give
// the range over the repetitions.
void BM_DealerDeskPaired(benchmark::State& state) {
  const DealerDeskInput in = MakeDealerDesk(static_cast<int>(state.range(0)));
  const auto rows = static_cast<size_t>(state.range(0));
  auto program = [&] {
    const TextGrid prices = LoadedTable(in);
    CalcOutcome out = DealerDeskCalculate(prices, 3, 45);
    benchmark::DoNotOptimize(out);
  };
  auto floor = [&] {
    std::vector<std::string> out = DealerDeskFloor(in, rows);
    benchmark::DoNotOptimize(out);
  };
  pricora::bench::InTurns turns;
  for (auto _ : state) turns.Time(program, floor);
  if (turns.ratios.empty()) return;
  state.counters["ratio"] = pricora::bench::Median(turns.ratios);
  state.counters["program_ms"] = pricora::bench::Median(turns.measured_ms);
  state.counters["floor_ms"] = pricora::bench::Median(turns.baseline_ms);
}

// A Stravo list with its sizes and `addons` add-ons, every one of them ticked.
void BM_Stravo(benchmark::State& state) {
  const int addons = static_cast<int>(state.range(0));
  std::vector<std::string> lines = {
      "serversize,S1,2 GB,50 GB,10,27,50,96", "serversize,S2,4 GB,100 GB,20,54,100,192",
      "serversize,S3,8 GB,200 GB,38,105,195,370", "storagesize,T1,1 TB object storage,5,14,27,50",
      "storagesize,T2,5 TB object storage,20,56,105,199"};
  StravoInputs in;
  in.server_sizes = {"S1", "S2", "S3"};
  in.storage_sizes = {"T1", "T2"};
  in.server_index = 0;
  in.storage_index = 0;
  for (int i = 0; i < addons; ++i) {
    const std::string name = "Add-on " + std::to_string(i);
    lines.push_back("addon,," + name + ",," + (i % 3 == 0 ? "S2" : "S1") + ",1.5,4,7.5,14");
    in.addons.push_back(name);
    in.addon_ticked.push_back(true);
  }
  for (auto _ : state) {
    StravoOutcome out = StravoCalculate(lines, in);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * addons);
}

BENCHMARK(BM_DealerDesk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealerDeskLoadOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealerDeskCalculateOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealerDeskFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealerDeskPaired)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(pricora::bench::AddRange);
BENCHMARK(BM_Stravo)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Every iteration frees the tables the one before made. With glibc's sliding
  // thresholds, whether that memory goes back to the kernel depends on where
  // the table sizes happen to fall, and on a virtual machine each page faulted
  // back in costs microseconds: a ratio could swing by 2 x from that alone,
  // for the floor as for the program. Fixed thresholds keep the memory in the
  // process, as the running program keeps its grids between recalculations.
  // PRICORA_BENCH_MALLOC=default measures with glibc's own behaviour.
  const char* malloc_choice = std::getenv("PRICORA_BENCH_MALLOC");
  if (malloc_choice == nullptr || std::string(malloc_choice) != "default") {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
  }
  using pricora::bench::Ratio;
  std::vector<Ratio> ratios;
  for (const char* rows : {"1000", "10000", "100000"}) {
    ratios.push_back({std::string("Dealerdesk ") + rows + " rows / parse-and-format floor (CPU)",
                      std::string("BM_DealerDesk/") + rows,
                      std::string("BM_DealerDeskFloor/") + rows, "cpu"});
  }
  const char* stravo[] = {"250", "500", "1000", "2000", "4000"};
  for (int i = 1; i < 5; ++i) {
    ratios.push_back({std::string("Stravo ") + stravo[i] + " / " + stravo[i - 1] +
                          " add-ons (CPU; 2.00 is linear)",
                      std::string("BM_Stravo/") + stravo[i],
                      std::string("BM_Stravo/") + stravo[i - 1], "cpu"});
  }
  return pricora::bench::RunWithRatios(argc, argv, std::move(ratios));
}
