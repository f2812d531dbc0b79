// The day engine against the ITL C library on the same work: 100 places, every
// day of a year, in one process, each timed separately within every iteration
// (in alternating order, so that neither always runs on a warmer cache). Both
// are timed in the thread's CPU time, so that time given to other processes of
// a busy machine counts for neither. The iteration time is the engine's; the
// counters give both per day and the ratio "itl/engine", ITL's time over the
// engine's for the same days (3 means the engine does a day in a third of
// ITL's time); the repetitions' mean, median and spread show the noise.
// The machine's load still moves both: compare the ratio, not the times, from
// one run to the next.

#include "astro/civil_calendar.h"
#include "astro/prayer_times.h"
#include "astro/solar_model.h"
#include "itl_reference.h"
#include "reference_state.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <ctime>

namespace {

using namespace duskwheel;

constexpr int kYear = 2009; // 365 days
constexpr int kPlaces = 100;

// Latitudes from 55 S to 64 N, longitudes scattered round the globe, each
// with the zone of its meridian.
std::array<bench::ItlPlace, kPlaces> Places() {
    std::array<bench::ItlPlace, kPlaces> places{};
    for (int i = 0; i < kPlaces; ++i) {
        const double latitude = -55 + 1.2 * i;
        const double longitude = -178.5 + 3.57 * ((i * 37) % kPlaces);
        places[static_cast<std::size_t>(i)] = {latitude, longitude, std::round(longitude / 15)};
    }
    return places;
}

long long EngineYearOfPlaces(const std::array<bench::ItlPlace, kPlaces>& places,
                             const DuskwheelConfigStruct& convention) {
    const ReportContext quiet;
    long long sum = 0;
    for (const bench::ItlPlace& p : places) {
        const DayPlace place{p.latitude * kDegToRad, p.longitude * kDegToRad, p.timeZone, 0, 0};
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(month, kYear); ++day) {
                const DayTimes t = ComputeDayTimes(place, convention, {kYear, month, day}, quiet);
                sum += static_cast<long long>(t.final[Fajr] * 60) +
                       static_cast<long long>(t.final[Isha] * 60);
            }
        }
    }
    return sum;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_DayEngineVersusItl(benchmark::State& bs) {
    const auto places = Places();
    const DuskwheelConfigStruct convention = test::ReferenceConvention();
    double engineSeconds = 0;
    double itlSeconds = 0;
    bool engineFirst = true;
    for (auto _ : bs) {
        double engine = 0;
        double itl = 0;
        for (int run = 0; run < 2; ++run) {
            const double start = ThreadSeconds();
            if ((run == 0) == engineFirst) {
                benchmark::DoNotOptimize(EngineYearOfPlaces(places, convention));
                engine = ThreadSeconds() - start;
            } else {
                benchmark::DoNotOptimize(
                    bench::ItlYearOfPlaces(places.data(), places.size(), kYear));
                itl = ThreadSeconds() - start;
            }
        }
        engineFirst = !engineFirst;
        engineSeconds += engine;
        itlSeconds += itl;
        bs.SetIterationTime(engine);
    }
    const double days = static_cast<double>(bs.iterations()) * kPlaces * 365;
    bs.counters["engine_ns/day"] = engineSeconds * 1e9 / days;
    bs.counters["itl_ns/day"] = itlSeconds * 1e9 / days;
    bs.counters["itl/engine"] = itlSeconds / engineSeconds;
    bs.SetLabel("itl/engine = ITL's time / the engine's, same days");
}
BENCHMARK(BM_DayEngineVersusItl)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace
