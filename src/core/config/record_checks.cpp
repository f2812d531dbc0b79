#include "config/record_checks.h"

#include "config/config_file.h"
#include "text/ascii.h"

#include <charconv>

namespace duskwheel {

namespace {

// The shortest text that reads back as the same double; "nan" and "inf" as such.
std::string NumberText(double x) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::string RangeText(Range r) {
    return NumberText(r.min) + ".." + NumberText(r.max);
}

void CheckNumber(FieldProblems& out, RecordField field, double value, Range r, int prayer = -1) {
    if (!InRange(value, r)) {
        out.push_back({field, prayer, FieldName(field, prayer), NumberText(value), RangeText(r)});
    }
}

// A town word ends up in list boxes, terminals and the names of the pages
// written: an escape or a bell there would act instead of being shown.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The text with its control characters as \xNN, so that a message about a
// refused word shows the byte instead of letting a terminal act on it. A tab
// stays: it reads as a blank, which is what the message is about.
std::string Visible(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(c) && c != '\t') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string FieldName(RecordField field, int prayer) {
    static const char* const kOffsets[kPrayerCount] = {"Fajr offset",    "Chourouk offset",
                                                       "Zuhr offset",    "Asr offset",
                                                       "Maghrib offset", "Isha offset"};
    switch (field) {
    case RecordField::Country:
        return "country";
    case RecordField::TownName:
        return "town name";
    case RecordField::Latitude:
        return "latitude";
    case RecordField::Longitude:
        return "longitude";
    case RecordField::TimeZone:
        return "time zone";
    case RecordField::DST:
        return "DST rule";
    case RecordField::Convention:
        return "convention";
    case RecordField::ConventionName:
        return "convention name";
    case RecordField::FajrTwilightAngle:
        return "Fajr twilight angle";
    case RecordField::IshaTwilightAngle:
        return "Isha twilight angle";
    case RecordField::Sunrise_setAngle:
        return "sunrise/set angle";
    case RecordField::Isha_is_Maghrib_plus:
        return "Isha after Maghrib minutes";
    case RecordField::ZuhrFixeHour:
        return "fixed Zuhr hour";
    case RecordField::Offset:
        return prayer >= 0 && prayer < kPrayerCount ? kOffsets[prayer] : "offset";
    }
    return "field";
}

std::string FieldProblem::Text() const {
    switch (field) {
    case RecordField::Country:
    case RecordField::TownName:
    case RecordField::ConventionName:
        if (value.size() > 40) {
            // A message box line, not a copy of the whole text.
            return name + " \"" + Visible(value.substr(0, 32)) + "...\" (" +
                   std::to_string(value.size()) + " characters) is not " + allowed;
        }
        return name + " \"" + Visible(value) + "\" is not " + allowed;
    default:
        return name + " " + value + " is outside " + allowed;
    }
}

std::string ProblemsText(const FieldProblems& problems) {
    std::string text;
    for (const FieldProblem& p : problems) {
        text += (text.empty() ? "" : "; ") + p.Text();
    }
    return text;
}

std::size_t MaxConventionNameLength() {
    // The written line: "5 ", the index in 9 columns, two blanks and the
    // quoted name. The reader takes up to kMaxRestOfLineLength characters
    // after the index's one digit: 8 blanks of its column, 2 blanks, 2 quotes.
    return kMaxRestOfLineLength - 8 - 2 - 2;
}

FieldProblems CheckTownWord(RecordField field, const std::string& word) {
    bool ok = !word.empty() && word.size() <= kMaxTownWordLength;
    for (char c : word) {
        ok = ok && !IsBlank(c) && !IsControl(c);
    }
    if (ok) {
        return {};
    }
    return {{field, -1, FieldName(field), word,
             "one word of 1..31 characters without control characters"}};
}

FieldProblems CheckTown(const TownData& town) {
    FieldProblems out = CheckTownWord(RecordField::Country, town.Country);
    for (FieldProblem& p : CheckTownWord(RecordField::TownName, town.Name)) {
        out.push_back(std::move(p));
    }
    CheckNumber(out, RecordField::Latitude, town.latitude, kLatitudeRange);
    CheckNumber(out, RecordField::Longitude, town.longitude, kLongitudeRange);
    CheckNumber(out, RecordField::TimeZone, town.TimeZone, kTimeZoneRange);
    CheckNumber(out, RecordField::DST, town.DST, kDstRange);
    CheckNumber(out, RecordField::Convention, town.Convention, kConventionRange);
    return out;
}

FieldProblems CheckConventionName(const std::string& name) {
    bool ok = name.size() <= MaxConventionNameLength();
    for (char c : name) {
        ok = ok && c != '"' && c != '\n' && c != '\r';
    }
    if (ok) {
        return {};
    }
    return {{RecordField::ConventionName, -1, FieldName(RecordField::ConventionName), name,
             "a text of at most " + std::to_string(MaxConventionNameLength()) +
                 " characters without double quotes or line breaks"}};
}

FieldProblems CheckConventionParameters(const DuskwheelConfigStruct& c) {
    FieldProblems out;
    CheckNumber(out, RecordField::FajrTwilightAngle, c.FajrTwilightAngle, kAngleRange);
    CheckNumber(out, RecordField::IshaTwilightAngle, c.IshaTwilightAngle, kAngleRange);
    CheckNumber(out, RecordField::Sunrise_setAngle, c.Sunrise_setAngle, kAngleRange);
    CheckNumber(out, RecordField::Isha_is_Maghrib_plus, c.Isha_is_Maghrib_plus,
                kIshaAfterMaghribRange);
    CheckNumber(out, RecordField::ZuhrFixeHour, c.ZuhrFixeHour, kZuhrHourRange);
    return out;
}

FieldProblems CheckConventionOffsets(const std::array<double, kPrayerCount>& offsets) {
    FieldProblems out;
    for (int p = 0; p < kPrayerCount; ++p) {
        CheckNumber(out, RecordField::Offset, offsets[static_cast<std::size_t>(p)], kOffsetRange,
                    p);
    }
    return out;
}

FieldProblems CheckConvention(const DuskwheelConfigStruct& c) {
    FieldProblems out = CheckConventionName(c.Name);
    for (FieldProblems part :
         {CheckConventionParameters(c), CheckConventionOffsets(c.time2add4salat)}) {
        for (FieldProblem& p : part) {
            out.push_back(std::move(p));
        }
    }
    return out;
}

} // namespace duskwheel
