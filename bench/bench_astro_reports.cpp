/*
 * Times the astronomy routines one at a time for a fixed place and moment. These are the Sun's and
 * Moon's positions, the Sun report written into a sink that discards its lines, the Sun-then-Qibla
 * refresh through the program state, and Gregorian-to-Hijri conversion over a run of days. Each
 * result goes to DoNotOptimize so that the call cannot be dropped from the loop.
 */
#include "astro/hijri.h"
#include "astro/moon.h"
#include "astro/qibla.h"
#include "astro/solar_model.h"
#include "astro/sun_position.h"
#include "reference_state.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

namespace {

using namespace duskwheel;

// Latitude and longitude are written in degrees and converted to radians with kDegToRad.
const Observer kParis{48.85 * kDegToRad, 2.35 * kDegToRad, 1, 1, 0};

using bench::NullSink;

void BM_SunPosition(benchmark::State& bs) {
    for (auto _ : bs) {
        benchmark::DoNotOptimize(SunPositionAt(kParis, {2008, 12, 21, 12, 0, 0}, {}));
    }
}
BENCHMARK(BM_SunPosition);

// The Sun report with its fourteen lines built.
void BM_SunReport(benchmark::State& bs) {
    ProgramState s = test::ReferenceState();
    NullSink sink;
    // The sink is attached before the loop, so each Calc_haz call hands its lines to a sink that
    // builds nothing further from them.
    s.Sink = &sink;
    s.Verbose = 1;
    for (auto _ : bs) {
        benchmark::DoNotOptimize(s.Calc_haz(2008, 12, 21, 12, 0, 0));
    }
}
BENCHMARK(BM_SunReport);

// What the compass window does on every date or time change: Sun, then Qibla.
void BM_QiblaRefresh(benchmark::State& bs) {
    ProgramState s = test::ReferenceState();
    for (auto _ : bs) {
        benchmark::DoNotOptimize(s.CalculKibla(s.Calc_haz(2008, 12, 21, 12, 0, 0)));
    }
}
BENCHMARK(BM_QiblaRefresh);

void BM_MoonPosition(benchmark::State& bs) {
    for (auto _ : bs) {
        benchmark::DoNotOptimize(MoonPositionAt(kParis, {1991, 5, 19, 15, 0, 0}, {}));
    }
}
BENCHMARK(BM_MoonPosition);

void BM_ToHijri(benchmark::State& bs) {
    int day = 0;
    for (auto _ : bs) {
        benchmark::DoNotOptimize(ToHijri(2026, 12, 1 + day));
        // Cycles the day argument through 1 to 31, so successive calls convert different December
        // 2026 dates instead of one fixed input.
        day = (day + 1) % 31;
    }
}
BENCHMARK(BM_ToHijri);

} // namespace
