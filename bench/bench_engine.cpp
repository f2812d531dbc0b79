/*
 * Times the prayer-time engine: one day called directly, one day through the program state, twelve
 * months of one town, and reading a thousand-town data.cfg from disk. Global operator new is
 * replaced to count every heap allocation. The first three benchmarks read the counter before and
 * after their loop and report allocations per iteration, so any value above zero shows that the
 * computing path reached the heap.
 */
#include "astro/prayer_times.h"
#include "reference_state.h"
#include "state/program_state.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

#if defined(__GNUC__) && !defined(__clang__)
// The replacement operators below pair malloc with free; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Counts heap allocations so a benchmark can show that computing needs none.
static std::atomic<long long> g_allocations{0};

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // Zero is turned into one byte because malloc(0) may return null, and a new of size zero must
    // still return a usable pointer rather than throw.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Every block comes from malloc in the operator new above, so both delete forms hand it back to
// free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace duskwheel;

// The engine alone: one day, the report off.
void BM_OneDay(benchmark::State& bs) {
    const ProgramState s = test::ReferenceState();
    const DayPlace place = s.CurrentPlace();
    const DuskwheelConfigStruct& convention = s.CurrentConventionRecord();
    const ReportContext quiet;
    // Read after all set-up, so the state and place built above are not counted against the loop.
    const long long before = g_allocations.load();
    for (auto _ : bs) {
        DayTimes day = ComputeDayTimes(place, convention, {2008, 12, 21}, quiet);
        benchmark::DoNotOptimize(day);
    }
    // Allocations made during the loop divided by its iterations; for example, 0 new calls over a
    // million iterations reports 0.
    bs.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(bs.iterations()));
}
BENCHMARK(BM_OneDay);

// As the commands run it: through the program state, which keeps the value.
void BM_OneDayThroughTheState(benchmark::State& bs) {
    ProgramState s = test::ReferenceState();
    // The date is set once before the loop, so each ComputePrayerTimes call works on the same day.
    s.SetDate(2008, 12, 21);
    const long long before = g_allocations.load();
    for (auto _ : bs) {
        benchmark::DoNotOptimize(s.ComputePrayerTimes());
    }
    bs.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(bs.iterations()));
}
BENCHMARK(BM_OneDayThroughTheState);

void BM_YearOfOneTown(benchmark::State& bs) {
    const ProgramState s = test::ReferenceState();
    const DayPlace place = s.CurrentPlace();
    // The table and weekday list are created once and refilled for each month, so the loop itself
    // needs no new storage for them.
    MonthTable table{};
    WeekdayList weekdays{};
    const long long before = g_allocations.load();
    for (auto _ : bs) {
        for (int month = 1; month <= 12; ++month) {
            ComputeMonthTimes(place, s.CurrentConventionRecord(), 2008, month, table, weekdays);
            benchmark::DoNotOptimize(table);
        }
    }
    // One iteration covers the whole year, so this counts allocations per twelve months.
    bs.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(bs.iterations()));
}
BENCHMARK(BM_YearOfOneTown)->Unit(benchmark::kMicrosecond);

void BM_ReadConfigFile1000Towns(benchmark::State& bs) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("duskwheel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ProgramState source = test::ReferenceState();
    source.FilesDir = dir.string();
    source.TownList.clear();
    for (int i = 0; i < 1000; ++i) {
        source.TownList.push_back(TownData{"Country" + std::to_string(i),
                                           "Town" + std::to_string(i), -180 + i * 0.36,
                                           -60 + i * 0.12, i % 25 - 12, i % 9, i % 3});
    }
    // Kept equal to the size of the list just filled before the file is written.
    source.NumberOfTowns = 1000;
    // Written once before timing; every iteration then reads this same file into a new state.
    source.WriteConfigFile();
    for (auto _ : bs) {
        ProgramState s;
        s.FilesDir = dir.string();
        benchmark::DoNotOptimize(s.ReadConfigFile());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadConfigFile1000Towns)->Unit(benchmark::kMicrosecond);

} // namespace
