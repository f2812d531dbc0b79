#pragma once
// The limits of one town or one convention, checked on their own: by the
// reader of data.cfg, the editors and the command line alike, so that all of
// them accept the same records and every record accepted can be written and
// read back. A failure is a value naming the field, the value and what is
// allowed; the caller decides how to tell the user.

#include "state/records.h"

#include <array>
#include <string>
#include <vector>

namespace duskwheel {

enum class RecordField {
    Country,
    TownName,
    Latitude,
    Longitude,
    TimeZone,
    DST,
    Convention,
    ConventionName,
    FajrTwilightAngle,
    IshaTwilightAngle,
    Sunrise_setAngle,
    Isha_is_Maghrib_plus,
    ZuhrFixeHour,
    Offset, // one of time2add4salat; `prayer` says which
};

// The user's name of a field, as every message about it says it
// ("latitude", "town name", "Isha offset", ...). `prayer` chooses the offset.
std::string FieldName(RecordField field, int prayer = -1);

struct FieldProblem {
    RecordField field = RecordField::Country;
    int prayer = -1;     // for Offset: the Prayer index
    std::string name;    // "latitude", "Isha offset", ...
    std::string value;   // the value as text ("91", "nan", "New York")
    std::string allowed; // "-90..90", "one word of 1..31 characters without blanks ..."

    // One line for the user: "latitude 91 is outside -90..90".
    std::string Text() const;
    bool operator==(const FieldProblem&) const = default;
};

using FieldProblems = std::vector<FieldProblem>;

// Every problem's Text(), joined by "; ".
std::string ProblemsText(const FieldProblems& problems);

// Ranges of the numeric fields, shared with the editors' controls.
struct Range {
    double min, max;
};
inline constexpr Range kLatitudeRange{-90, 90};
inline constexpr Range kLongitudeRange{-180, 180};
inline constexpr Range kTimeZoneRange{-12, 13};
inline constexpr Range kDstRange{0, 2};
inline constexpr Range kConventionRange{0, kConventionCount - 1};
inline constexpr Range kAngleRange{-90, 90};
inline constexpr Range kOffsetRange{-1440, 1440}; // a day either way, in minutes
inline constexpr Range kZuhrHourRange{0, 24};
inline constexpr Range kIshaAfterMaghribRange{0, 1440};

// The longest convention name whose written line the reader takes back.
std::size_t MaxConventionNameLength();

// Whether a value lies in a range; NaN never does.
inline bool InRange(double value, Range range) {
    return value >= range.min && value <= range.max;
}

// Every field of a town, in the record's order; empty when all is well.
FieldProblems CheckTown(const TownData& town);
// A country or town name: one word of 1..31 bytes, without blanks or
// control characters (bytes below 0x20, and 0x7F).
FieldProblems CheckTownWord(RecordField field, const std::string& word);

// A whole convention: its name, then its parameters, then its offsets.
FieldProblems CheckConvention(const DuskwheelConfigStruct& convention);
// The parts that each line of data.cfg carries.
FieldProblems CheckConventionName(const std::string& name);
FieldProblems CheckConventionParameters(const DuskwheelConfigStruct& convention);
FieldProblems CheckConventionOffsets(const std::array<double, kPrayerCount>& offsets);

} // namespace duskwheel
