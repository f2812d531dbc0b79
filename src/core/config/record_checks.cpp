#include "config/record_checks.h"

#include "config/config_file.h"

#include <charconv>

namespace duskwheel {

namespace {

const char* const kOffsetNames[kPrayerCount] = {"Fajr offset", "Chourouk offset", "Zuhr offset",
                                                "Asr offset",  "Maghrib offset",  "Isha offset"};

// The shortest text that reads back as the same double; "nan" and "inf" as such.
std::string NumberText(double x) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::string RangeText(Range r) {
    return NumberText(r.min) + ".." + NumberText(r.max);
}

void CheckNumber(FieldProblems& out, RecordField field, const char* name, double value, Range r,
                 int prayer = -1) {
    if (!InRange(value, r)) {
        out.push_back({field, prayer, name, NumberText(value), RangeText(r)});
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::string FieldProblem::Text() const {
    switch (field) {
    case RecordField::Country:
    case RecordField::TownName:
    case RecordField::ConventionName:
        if (value.size() > 40) {
            // A message box line, not a copy of the whole text.
            return name + " \"" + value.substr(0, 32) + "...\" (" + std::to_string(value.size()) +
                   " characters) is not " + allowed;
        }
        return name + " \"" + value + "\" is not " + allowed;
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
    const char* name = field == RecordField::Country ? "country" : "town name";
    bool ok = !word.empty() && word.size() <= kMaxTownWordLength;
    for (char c : word) {
        ok = ok && !IsBlank(c);
    }
    if (ok) {
        return {};
    }
    return {{field, -1, name, word, "one word of 1..31 characters without blanks"}};
}

FieldProblems CheckTown(const TownData& town) {
    FieldProblems out = CheckTownWord(RecordField::Country, town.Country);
    for (FieldProblem& p : CheckTownWord(RecordField::TownName, town.Name)) {
        out.push_back(std::move(p));
    }
    CheckNumber(out, RecordField::Latitude, "latitude", town.latitude, kLatitudeRange);
    CheckNumber(out, RecordField::Longitude, "longitude", town.longitude, kLongitudeRange);
    CheckNumber(out, RecordField::TimeZone, "time zone", town.TimeZone, kTimeZoneRange);
    CheckNumber(out, RecordField::DST, "DST rule", town.DST, kDstRange);
    CheckNumber(out, RecordField::Convention, "convention", town.Convention, kConventionRange);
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
    return {{RecordField::ConventionName, -1, "convention name", name,
             "a text of at most " + std::to_string(MaxConventionNameLength()) +
                 " characters without double quotes or line breaks"}};
}

FieldProblems CheckConventionParameters(const DuskwheelConfigStruct& c) {
    FieldProblems out;
    CheckNumber(out, RecordField::FajrTwilightAngle, "Fajr twilight angle", c.FajrTwilightAngle,
                kAngleRange);
    CheckNumber(out, RecordField::IshaTwilightAngle, "Isha twilight angle", c.IshaTwilightAngle,
                kAngleRange);
    CheckNumber(out, RecordField::Sunrise_setAngle, "sunrise/set angle", c.Sunrise_setAngle,
                kAngleRange);
    CheckNumber(out, RecordField::Isha_is_Maghrib_plus, "Isha after Maghrib minutes",
                c.Isha_is_Maghrib_plus, kIshaAfterMaghribRange);
    CheckNumber(out, RecordField::ZuhrFixeHour, "fixed Zuhr hour", c.ZuhrFixeHour, kZuhrHourRange);
    return out;
}

FieldProblems CheckConventionOffsets(const std::array<double, kPrayerCount>& offsets) {
    FieldProblems out;
    for (int p = 0; p < kPrayerCount; ++p) {
        CheckNumber(out, RecordField::Offset, kOffsetNames[p], offsets[static_cast<std::size_t>(p)],
                    kOffsetRange, p);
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
