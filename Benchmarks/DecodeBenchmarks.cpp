// SPDX-License-Identifier: MIT
// Decoding against simdjson's bare DOM parse of the same bytes, and decoding as the file grows.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "Benchmarks/BenchmarkData.hpp"

namespace {

// Encoded once on first use and shared, so the simdjson baseline and the decoder measure the same
// bytes and encoding is never timed.
const std::string& placeholderBytes() {
  static const std::string bytes = pellora::encodeSnapshot(pellora::WidgetSnapshot::placeholder());
  return bytes;
}

// The baseline: a parse into a DOM with no field read, against which BM_Decode's extra cost is
// judged.
void BM_SimdjsonParse(benchmark::State& state) {
  const std::string& bytes = placeholderBytes();
  // One parser reused, as the decoder reuses one per thread.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    // A refused parse marks the run as an error instead of reporting a time.
    if (parser.parse(bytes).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson refused the bytes");
    benchmark::DoNotOptimize(root);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SimdjsonParse);

void BM_Decode(benchmark::State& state) {
  const std::string& bytes = placeholderBytes();
  for (auto _ : state) {
    auto result = pellora::decodeSnapshot(bytes);
    // The decoder's success is judged by whether it returned a snapshot.
    if (!result.snapshot) state.SkipWithError("the decoder refused the bytes");
    benchmark::DoNotOptimize(result);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Decode);

// Arguments: history points, applications.
void BM_DecodeSized(benchmark::State& state) {
  // Encoded before the loop, so only decoding is timed.
  const std::string bytes =
      pellora::encodeSnapshot(bench::sizedSnapshot(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  for (auto _ : state) {
    auto result = pellora::decodeSnapshot(bytes);
    if (!result.snapshot) state.SkipWithError("the decoder refused the bytes");
    benchmark::DoNotOptimize(result);
  }
  // This gives a throughput: for example, 1000 iterations of a 50 000-byte file count 50 000 000
  // bytes over the run's time.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
// History grows from 48 to 100 000 points with five applications, and one case has 10 000
// applications, so the cost of each array shows apart.
BENCHMARK(BM_DecodeSized)
    ->ArgNames({"points", "apps"})
    ->Args({48, 5})
    ->Args({1000, 5})
    ->Args({10000, 5})
    ->Args({100000, 5})
    ->Args({48, 10000});

}  // namespace
