// The serial line at its worst: how fast the framer eats a receiver's bytes
// (sentences or pure noise), and what one sentence costs the panel.

#include "location/coordinate_search.h"
#include "location/nmea.h"
#include "state/host.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace duskwheel;

// One RMC sentence with its CR LF ending, used as the unit the sentence stream is made of.
const std::string kMunich =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

using bench::NullSink;

// A new framer on each iteration, so no partial sentence carries over from the last pass. The
// stream is fed in 4096-byte slices, and substr shortens the final slice to whatever remains.
void FeedFramer(benchmark::State& state, const std::string& stream) {
    for (auto _ : state) {
        NmeaFramer framer;
        std::size_t packets = 0;
        for (std::size_t pos = 0; pos < stream.size(); pos += 4096) {
            packets += framer.Feed(std::string_view(stream).substr(pos, 4096)).size();
        }
        benchmark::DoNotOptimize(packets);
    }
    // Throughput in bytes of input per second: iterations times the stream's length.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void BM_FramerSentences(benchmark::State& state) {
    std::string stream;
    // Appends whole sentences until the stream reaches at least 1 MiB, so it ends on a sentence
    // boundary and is slightly longer than 1 MiB.
    while (stream.size() < (1u << 20)) {
        stream += kMunich;
    }
    FeedFramer(state, stream);
}
BENCHMARK(BM_FramerSentences)->Unit(benchmark::kMillisecond);

void BM_FramerNoise(benchmark::State& state) {
    // A fixed seed gives every run the same noise, so timings from different runs compare like
    // with like.
    std::mt19937 rng(7);
    std::string stream(1u << 20, '\0');
    for (char& c : stream) {
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    }
    FeedFramer(state, stream);
}
BENCHMARK(BM_FramerNoise)->Unit(benchmark::kMillisecond);

void BM_HandleGpsPacket(benchmark::State& state) {
    LocationPanels panels;
    NullSink sink;
    for (auto _ : state) {
        // One panels object receives the same sentence on every iteration.
        benchmark::DoNotOptimize(panels.HandleGpsPacket(kMunich, sink));
    }
}
BENCHMARK(BM_HandleGpsPacket);

} // namespace
