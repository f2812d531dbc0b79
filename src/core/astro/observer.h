#pragma once
// What the Sun, Qibla, Moon and Hijri computations read besides the instant:
// the place, and where and with which names their report goes.

#include "astro/report_sink.h"
#include "astro/time_zones.h"

#include <cstdint>
#include <span>
#include <string>

namespace duskwheel {

// A place as the computations read it: radians, north and east positive, the
// town's standard time zone in whole hours and its daylight-saving rule
// (0 none, 1 Sunday, 2 Friday).
struct Observer {
    double latitude = 0;
    double longitude = 0;
    std::int32_t timeZone = 0;
    std::int32_t dst = 0;
    std::int32_t convention = 0; // printed in the report only
    // A town that follows a tz-database zone reads the picked clock time on
    // that zone's clock; none: the two fields above.
    ZoneHandle zone = nullptr;
};

// A local civil date and clock time as picked (daylight saving included).
struct LocalDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Where the report lines go and the texts they carry. A null sink means the
// report is off: nothing is built or written, and the values are the same.
struct ReportContext {
    ReportSink* sink = nullptr;
    std::string country; // the selected town's texts
    std::string town;
    std::span<const std::string> dayNames;        // 7, Monday first
    std::span<const std::string> monthNames;      // 12, January first
    std::span<const std::string> hijriMonthNames; // 12, MuHarram first

    bool On() const { return sink != nullptr; }
    void Line(const std::string& text) const {
        if (sink != nullptr) {
            sink->AppendLine(text);
        }
    }
};

// The entry of a name table at a 0-based index, or an empty text outside the
// table: a computed index never reads past it.
const std::string& NameAt(std::span<const std::string> table, int i);

} // namespace duskwheel
