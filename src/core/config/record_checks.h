#pragma once
// The limits of one town or one convention, checked on their own: by the
// reader of data.cfg, the editors and the command line alike, so that all of
// them accept the same records and every record accepted can be written and
// read back. A failure is a value naming the field, the value and what is
// allowed; the caller decides how to tell the user.

#include "state/records.h"

#include <algorithm>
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
    std::string allowed; // "-90..90", "one word of 1..31 characters without control characters"

    // One line for the user: "latitude 91 is outside -90..90".
    std::string Text() const;
    bool operator==(const FieldProblem&) const = default;
};

using FieldProblems = std::vector<FieldProblem>;

// The place of a field in its record, the offsets one per prayer: the order
// in which an editor or a command tells a record's problems.
constexpr int RecordOrder(RecordField field, int prayer = -1) {
    return static_cast<int>(field) * (kPrayerCount + 1) + prayer + 1;
}

// A problem of a record as typed, as a command tells it.
struct TypedProblem {
    RecordField field = RecordField::Country;
    int prayer = -1;
    std::string text;
};

// What to tell of a record as typed. `unread`: the fields whose text gave no
// value; `checked`: what the record checks found in the values read, where a
// field that gave no value still holds its old one. At most one problem per
// field (per prayer for the offsets), in the record's order whatever order
// they were found in: a field that gave no value is told as such, never
// checked as the value it kept. P is any type with `field` and `prayer`, so
// that an editor can carry the control each problem belongs to.
template <typename P>
std::vector<P> InRecordOrder(const std::vector<P>& unread, const std::vector<P>& checked) {
    std::vector<P> told;
    auto tell = [&told](const P& p) {
        const int order = RecordOrder(p.field, p.prayer);
        if (std::none_of(told.begin(), told.end(),
                         [order](const P& q) { return RecordOrder(q.field, q.prayer) == order; })) {
            told.push_back(p);
        }
    };
    std::for_each(unread.begin(), unread.end(), tell);
    std::for_each(checked.begin(), checked.end(), tell);
    std::stable_sort(told.begin(), told.end(), [](const P& a, const P& b) {
        return RecordOrder(a.field, a.prayer) < RecordOrder(b.field, b.prayer);
    });
    return told;
}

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
