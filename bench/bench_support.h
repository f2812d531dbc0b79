#pragma once
// What several benchmarks share.

#include "state/host.h"

#include <benchmark/benchmark.h>

#include <string>

namespace duskwheel::bench {

// A report sink that keeps nothing, yet every line must still be built.
class NullSink : public ReportSink {
  public:
    void AppendLine(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
};

} // namespace duskwheel::bench
