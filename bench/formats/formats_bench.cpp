/*
 * Measures how long it takes to read, write, build and edit line lists of generated user records,
 * and to parse a single record. Line makes the records; ListFile puts them in a temporary file
 * that the read and write benchmarks load, while the insert benchmark feeds them straight into a
 * list.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/LineList.h"
#include "formats/UserRecord.h"

namespace {

// The multiplier scatters the names: 1 gives user7919, 127 gives user5710 (1005713 - 1000003). The
// modulus is prime, so the names stay distinct for i from 0 to 1000002.
std::string Line(std::int64_t i) {
    return "user" + std::to_string(i * 7919 % 1000003) +
           ":2:secret:staff:1:0:0:0:0:0:1200:400::eng";
}

std::filesystem::path ListFile(std::int64_t lines) {
    auto path =
        std::filesystem::temp_directory_path() / ("ftpd-bench-" + std::to_string(lines) + ".user");
    // A file left by an earlier run is reused as it stands, so after a change to Line it has to be
    // deleted first.
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (std::int64_t i = 0; i < lines; ++i) out << Line(i) << "\r\n";
    }
    return path;
}

void BM_ReadLineList(benchmark::State& state) {
    auto path = ListFile(state.range(0));
    for (auto _ : state) {
        ftpd::LineList list;
        ftpd::ReadLineList(path, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadLineList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteLineList(benchmark::State& state) {
    ftpd::LineList list;
    ftpd::ReadLineList(ListFile(state.range(0)), list);
    auto out = std::filesystem::temp_directory_path() / "ftpd-bench-out.user";
    for (auto _ : state) ftpd::WriteLineList(list, out);
    std::filesystem::remove(out);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteLineList)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InsertAndRemove(benchmark::State& state) {
    for (auto _ : state) {
        ftpd::LineList list;
        for (std::int64_t i = 0; i < state.range(0); ++i) list.Insert(Line(i));
        // Takes out 100 lines known to be present: the largest index, 99 * 37 = 3663, is below the
        // 100000 inserted.
        for (std::int64_t i = 0; i < 100; ++i) list.Remove(Line(i * 37));
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_InsertAndRemove)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseUserRecord(benchmark::State& state) {
    const std::string line = "alice:2::staff:1:50:0:3:2:0:1200:400:night shift:eng";
    for (auto _ : state) benchmark::DoNotOptimize(ftpd::ParseUserRecord(line));
}
BENCHMARK(BM_ParseUserRecord);

}  // namespace
