// The computations over whatever a data.cfg can hold once read: the day with
// its verbose report, the Sun, the Qibla and the Moon, for any date of the
// model and any clock time. Only the sanitizers judge: no undefined
// behaviour, no memory fault, whatever the towns and conventions read.

#include "astro/civil_calendar.h"
#include "astro/formatters.h"
#include "config/config_file.h"
#include "fuzz_check.h"
#include "state/program_state.h"

#include <cstdint>

using namespace duskwheel;

namespace {

// Every line is formatted and then dropped, as a report nobody shows.
class DiscardingSink : public ReportSink {
  public:
    void AppendLine(const std::string& line) override { length += line.size(); }
    std::size_t length = 0;
};

// Days from 1 March 1900, within the model's dates.
CivilDate ModelDate(unsigned offset) {
    CivilDate d = kFirstModelDate;
    offset %= 73000; // about 200 years, up to 2100-01
    d.year += static_cast<int>(offset / 365);
    int days = static_cast<int>(offset % 365);
    while (days >= DaysInMonth(d.month, d.year)) {
        days -= DaysInMonth(d.month, d.year);
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    d.day = 1 + days;
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    // Four bytes choose the date and the clock time; the rest is the file.
    const unsigned choice = static_cast<unsigned>(data[0]) | static_cast<unsigned>(data[1]) << 8 |
                            static_cast<unsigned>(data[2]) << 16;
    const int hour = data[3] % 24;
    const int minute = (data[3] * 7) % 60;
    const std::string_view file(reinterpret_cast<const char*>(data + 4), size - 4);

    ProgramState state;
    state.FillNameTables();
    DiscardingSink sink;
    state.Sink = &sink;
    state.ApplyConfig(ParseConfig(file));
    if (!state.HasTown() && !state.TownList.empty()) {
        state.ApplyTown(0); // what --town 0 does after a reading that failed further on
    }
    if (!state.HasTown()) {
        return 0;
    }
    state.Verbose = 1;

    const CivilDate d = ModelDate(choice);
    state.SetDate(d.year, d.month, d.day);
    state.ComputePrayerTimes();
    for (double t : state.Times.final) {
        fuzz::Check(!FormatHoursMinutes(t).empty(), "every time has a text");
    }
    const SunPosition sun = state.Calc_haz(d.year, d.month, d.day, hour, minute, 0);
    const QiblaView qibla = state.CalculKibla(sun);
    static_cast<void>(qibla);
    state.Moonposition(d.year, d.month, d.day, hour, minute, 0);
    fuzz::Check(sink.length > 0, "the verbose report is written");
    return 0;
}
