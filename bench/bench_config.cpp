// data.cfg in memory: parsing and serialising a large town list, without the
// file system, to tell the format's cost from the disk's.

#include "config/config_file.h"
#include "reference_state.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace duskwheel {
namespace {

TownDataArray ManyTowns(int n) {
    TownDataArray towns;
    for (int i = 0; i < n; ++i) {
        towns.push_back(TownData{"Country" + std::to_string(i), "Town" + std::to_string(i),
                                 -180 + i * 0.36, -60 + i * 0.12, i % 25 - 12, i % 9, i % 3});
    }
    return towns;
}

std::string ThousandTownFile() {
    const ProgramState s = test::ReferenceState();
    // The file text is made once with the reference conventions; the parse benchmark then reuses
    // these bytes on every iteration.
    return SerializeConfig(s.Conventions, ManyTowns(1000), 0, 0);
}

void BM_ParseConfig1000Towns(benchmark::State& bs) {
    const std::string bytes = ThousandTownFile();
    for (auto _ : bs) {
        benchmark::DoNotOptimize(ParseConfig(bytes));
    }
    // Reports throughput as bytes of file text parsed per second: iterations times the text's
    // length.
    bs.SetBytesProcessed(static_cast<long long>(bs.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseConfig1000Towns)->Unit(benchmark::kMicrosecond);

void BM_SerializeConfig1000Towns(benchmark::State& bs) {
    const ProgramState s = test::ReferenceState();
    const TownDataArray towns = ManyTowns(1000);
    for (auto _ : bs) {
        benchmark::DoNotOptimize(SerializeConfig(s.Conventions, towns, 0, 0));
    }
}
BENCHMARK(BM_SerializeConfig1000Towns)->Unit(benchmark::kMicrosecond);

// The shipped file (17 towns), read as the program does at start-up.
void BM_ReadShippedConfigFile(benchmark::State& bs) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("duskwheel-bench-shipped-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Overwriting lets the copy succeed even if a folder of the same name is left from an earlier
    // run.
    std::filesystem::copy_file(std::string(DUSKWHEEL_SOURCE_DATA_DIR) + "/data.cfg",
                               dir / "data.cfg", std::filesystem::copy_options::overwrite_existing);
    for (auto _ : bs) {
        // A fresh state on each iteration, so every read starts from nothing, as at start-up.
        ProgramState s;
        s.FilesDir = dir.string();
        benchmark::DoNotOptimize(s.ReadConfigFile());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadShippedConfigFile)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace duskwheel
