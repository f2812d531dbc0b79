#pragma once
// Where a computation writes its verbose report. The computations only append
// lines; what becomes of them (a panel of the main window, the command line's
// output, nothing) is the caller's business.

#include <string>

namespace duskwheel {

// Receives the verbose report, one line of Latin-1 text at a time.
class ReportSink {
  public:
    virtual ~ReportSink() = default;
    virtual void AppendLine(const std::string& line) = 0;
};

} // namespace duskwheel
