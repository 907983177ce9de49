// What a contribution's password costs: hashing a new entry and checking a stored one (both
// off the state thread), and the constant-time comparison of a plain legacy entry.

#include <benchmark/benchmark.h>

#include <string>

#include "weblink/PasswordHash.h"

namespace {

void BM_HashPassword(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(torvane::HashPassword("correct horse battery"));
  state.SetLabel("Argon2id, interactive limits");
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckHashedEntry(benchmark::State& state) {
  const std::string entry = *torvane::HashPassword("correct horse battery");
  for (auto _ : state)
    benchmark::DoNotOptimize(torvane::CheckPassword("correct horse battery", entry));
}
BENCHMARK(BM_CheckHashedEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckLegacyEntry(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(torvane::CheckPassword("plain-password", "plain-passworx"));
}
BENCHMARK(BM_CheckLegacyEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
