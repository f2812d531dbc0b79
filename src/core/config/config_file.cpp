// data.cfg as bytes. Numbers are always written and read with a point,
// whatever the user's locale.

#include "config/config_file.h"

#include <charconv>

namespace duskwheel {

namespace {

const char* const kDashLine =
    "8 ------------------------------------------------------------------";
const char* const kTranscriptFirstLine =
    "8 -----------------  File reading transcription  ---------------";

std::string Real(double x, int precision) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
    return std::string(buf, res.ptr);
}

std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// Lays out a data line: the type and one blank, then fields left-aligned in
// their columns, every field after the first preceded by two blanks.
class LineBuilder {
  public:
    explicit LineBuilder(int type) : line_(Pad(std::to_string(type), 2)) {}
    LineBuilder& Field(const std::string& text, std::size_t width) {
        if (!first_) {
            line_ += "  ";
        }
        first_ = false;
        line_ += Pad(text, width);
        return *this;
    }
    LineBuilder& Int(long long v, std::size_t width) { return Field(std::to_string(v), width); }
    LineBuilder& Num(double v, std::size_t width, int precision) {
        return Field(Real(v, precision), width);
    }
    LineBuilder& Quoted(const std::string& name) {
        line_ += "  \"" + name + "\"";
        return *this;
    }
    const std::string& Text() const { return line_; }

  private:
    std::string line_;
    bool first_ = true;
};

// Reads the file as a stream of blank-separated tokens, except where a line
// type takes the rest of its line, much as formatted stream extraction would,
// but failing cleanly instead of looping or overrunning on bad input.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : s_(text) {}

    // False at the end of the file (nothing but white space left).
    bool SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) {
            ++pos_;
        }
        return pos_ < s_.size();
    }

    bool Int(int& value, bool needDelimiter = true) {
        if (!SkipSpace()) {
            return false;
        }
        std::size_t p = pos_;
        if (s_[p] == '+') {
            ++p;
            if (p < s_.size() && s_[p] == '-') {
                return false;
            }
        }
        auto res = std::from_chars(s_.data() + p, s_.data() + s_.size(), value);
        if (res.ec != std::errc()) {
            return false;
        }
        return Advance(res.ptr, needDelimiter);
    }

    bool Real(double& value) {
        if (!SkipSpace()) {
            return false;
        }
        std::size_t p = pos_;
        if (s_[p] == '+') {
            ++p;
        }
        // No infinities, NaNs or hexadecimal: a number starts with a digit or a point.
        const std::size_t q = p < s_.size() && s_[p] == '-' ? p + 1 : p;
        if (q >= s_.size() || !(IsDigit(s_[q]) || s_[q] == '.')) {
            return false;
        }
        auto res = std::from_chars(s_.data() + p, s_.data() + s_.size(), value,
                                   std::chars_format::general);
        if (res.ec != std::errc()) {
            return false;
        }
        return Advance(res.ptr, true);
    }

    bool Word(std::string& word) {
        if (!SkipSpace()) {
            return false;
        }
        const std::size_t start = pos_;
        while (pos_ < s_.size() && !IsSpace(s_[pos_])) {
            ++pos_;
        }
        word.assign(s_.substr(start, pos_ - start));
        return word.size() <= kMaxTownWordLength;
    }

    // The rest of the current line, without its line end.
    bool RestOfLine(std::string& rest) {
        std::size_t end = s_.find('\n', pos_);
        if (end == std::string_view::npos) {
            end = s_.size();
        }
        std::size_t stop = end;
        if (stop > pos_ && s_[stop - 1] == '\r') {
            --stop;
        }
        rest.assign(s_.substr(pos_, stop - pos_));
        pos_ = end < s_.size() ? end + 1 : end;
        return rest.size() <= kMaxRestOfLineLength;
    }

    // 1-based number of the line the next token starts on. Positions only
    // grow, so the count carries on from the last call.
    int Line() {
        for (; counted_ < pos_; ++counted_) {
            if (s_[counted_] == '\n') {
                ++line_;
            }
        }
        return line_;
    }

  private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool Advance(const char* end, bool needDelimiter) {
        pos_ = static_cast<std::size_t>(end - s_.data());
        return !needDelimiter || pos_ >= s_.size() || IsSpace(s_[pos_]);
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::size_t counted_ = 0;
    int line_ = 1;
};

// The name is the second non-empty piece between double quotes: with the
// written layout, the text between the quotes.
std::string ExtractName(const std::string& rest) {
    int piece = 0;
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        std::size_t q = rest.find('"', pos);
        if (q == std::string::npos) {
            q = rest.size();
        }
        if (q > pos) {
            ++piece;
            if (piece == 2) {
                return rest.substr(pos, q - pos);
            }
        }
        pos = q + 1;
    }
    return {};
}

bool ValidConvention(int index) {
    return index >= 0 && index < kConventionCount;
}

// One record of the file. Returns false, with the reason, when it cannot be
// read; the transcript line is appended only for a record read whole.
class RecordReader {
  public:
    RecordReader(Scanner& in, ParsedConfig& out) : in_(in), out_(out) {}

    bool Read(int type, int line) {
        switch (type) {
        case 8:
            return Comment();
        case 5:
            return Name();
        case 3:
            return Parameters();
        case 4:
            return Offsets();
        case 1:
            return Count(line);
        case 2:
            return Town();
        default:
            return Fail("line type " + std::to_string(type) + " is not allowed");
        }
    }

    std::string reason;

  private:
    bool Fail(std::string why) {
        reason = std::move(why);
        return false;
    }
    bool Index(int& index, bool needDelimiter = true) {
        if (!in_.Int(index, needDelimiter)) {
            return Fail("the convention index is not an integer");
        }
        if (!ValidConvention(index)) {
            return Fail("convention index " + std::to_string(index) + " is outside 0..8");
        }
        return true;
    }
    void Echo(const std::string& text) {
        out_.transcript += text;
        out_.transcript += "\r\n";
    }

    bool Comment() {
        std::string rest;
        if (!in_.RestOfLine(rest)) {
            return Fail("the line is longer than 199 characters after its type");
        }
        // The comment overwrites the blank after the type: the line is copied unchanged.
        Echo("8" + (rest.empty() ? std::string(" ") : rest));
        return true;
    }

    bool Name() {
        int index = 0;
        std::string rest;
        if (!Index(index, false)) {
            return false;
        }
        if (!in_.RestOfLine(rest)) {
            return Fail("the name line is longer than 199 characters after its index");
        }
        ConventionLines& c = out_.conventions[static_cast<std::size_t>(index)];
        c.values.Name = ExtractName(rest);
        c.hasName = true;
        Echo(LineBuilder(5).Int(index, 9).Quoted(c.values.Name).Text());
        return true;
    }

    bool Parameters() {
        int index = 0, shafi = 0, ishaIsMaghrib = 0, plus = 0, zuhrFixe = 0;
        double fajr = 0, isha = 0, sunrise = 0, zuhrHour = 0;
        if (!Index(index)) {
            return false;
        }
        if (!(in_.Int(shafi) && in_.Real(fajr) && in_.Real(isha) && in_.Real(sunrise) &&
              in_.Int(ishaIsMaghrib) && in_.Int(plus) && in_.Int(zuhrFixe) && in_.Real(zuhrHour))) {
            return Fail("a convention parameter is missing or not a number");
        }
        ConventionLines& lines = out_.conventions[static_cast<std::size_t>(index)];
        DuskwheelConfigStruct& c = lines.values;
        c.AsrShafi = shafi == 1;
        c.FajrTwilightAngle = fajr;
        c.IshaTwilightAngle = isha;
        c.Sunrise_setAngle = sunrise;
        c.Isha_is_Maghrib = ishaIsMaghrib == 1;
        c.Isha_is_Maghrib_plus = plus;
        c.ZuhrFixe = zuhrFixe == 1;
        c.ZuhrFixeHour = zuhrHour;
        lines.hasParameters = true;
        // The transcript keeps the flags as the integers read.
        Echo(LineBuilder(3)
                 .Int(index, 9)
                 .Int(shafi, 14)
                 .Num(fajr, 16, 5)
                 .Num(isha, 16, 5)
                 .Num(sunrise, 15, 5)
                 .Int(ishaIsMaghrib, 19)
                 .Int(plus, 4)
                 .Int(zuhrFixe, 7)
                 .Num(zuhrHour, 15, 5)
                 .Text());
        return true;
    }

    bool Offsets() {
        int index = 0;
        std::array<double, kPrayerCount> offsets{};
        if (!Index(index)) {
            return false;
        }
        for (double& v : offsets) {
            if (!in_.Real(v)) {
                return Fail("a minute offset is missing or not a number");
            }
        }
        ConventionLines& lines = out_.conventions[static_cast<std::size_t>(index)];
        lines.values.time2add4salat = offsets;
        lines.hasOffsets = true;
        LineBuilder echo(4);
        echo.Int(index, 9);
        for (double v : offsets) {
            echo.Num(v, 7, 5);
        }
        Echo(echo.Text());
        return true;
    }

    bool Count(int line) {
        CountLine count;
        count.line = line;
        if (!(in_.Int(count.numberOfTowns) && in_.Int(count.townSelected) &&
              in_.Int(count.verbose))) {
            return Fail("NumberOfTowns, TownSelected or Verbose is missing or not an integer");
        }
        Echo(LineBuilder(1)
                 .Int(count.numberOfTowns, 13)
                 .Int(count.townSelected, 12)
                 .Int(count.verbose, 7)
                 .Text());
        if (count.numberOfTowns <= 0) {
            out_.warnings.push_back({line, "Invalid number of towns"});
        }
        out_.countLines.push_back(count);
        out_.towns.clear();
        return true;
    }

    bool Town() {
        TownData town;
        if (!(in_.Word(town.Country) && in_.Word(town.Name))) {
            return Fail("the country or town name is missing or longer than 31 characters");
        }
        if (!(in_.Real(town.latitude) && in_.Real(town.longitude) && in_.Int(town.TimeZone) &&
              in_.Int(town.DST) && in_.Int(town.Convention))) {
            return Fail("a town field is missing or not a number");
        }
        if (!ValidConvention(town.Convention)) {
            return Fail("convention " + std::to_string(town.Convention) + " is outside 0..8");
        }
        Echo(LineBuilder(2)
                 .Field(town.Country, 15)
                 .Field(town.Name, 15)
                 .Num(town.latitude, 10, 5)
                 .Num(town.longitude, 10, 5)
                 .Int(town.TimeZone, 7)
                 .Int(town.DST, 2)
                 .Int(town.Convention, 2)
                 .Text());
        out_.towns.push_back(std::move(town));
        return true;
    }

    Scanner& in_;
    ParsedConfig& out_;
};

} // namespace

void ConventionLines::ApplyTo(DuskwheelConfigStruct& c) const {
    if (hasName) {
        c.Name = values.Name;
    }
    if (hasParameters) {
        c.AsrShafi = values.AsrShafi;
        c.FajrTwilightAngle = values.FajrTwilightAngle;
        c.IshaTwilightAngle = values.IshaTwilightAngle;
        c.Sunrise_setAngle = values.Sunrise_setAngle;
        c.Isha_is_Maghrib = values.Isha_is_Maghrib;
        c.Isha_is_Maghrib_plus = values.Isha_is_Maghrib_plus;
        c.ZuhrFixe = values.ZuhrFixe;
        c.ZuhrFixeHour = values.ZuhrFixeHour;
    }
    if (hasOffsets) {
        c.time2add4salat = values.time2add4salat;
    }
}

ParsedConfig ParseConfig(std::string_view bytes, const StopPredicate& stop) {
    ParsedConfig out;
    out.transcript = std::string(kTranscriptFirstLine) + "\r\n";
    Scanner in(bytes);
    RecordReader record(in, out);
    while (true) {
        if (stop && stop()) {
            out.status = ParseStatus::Stopped;
            break;
        }
        if (!in.SkipSpace()) {
            break;
        }
        const int line = in.Line();
        int type = 0;
        if (!in.Int(type, false)) {
            out.status = ParseStatus::ReadError;
            out.errorLine = line;
            out.errorReason = "the line type is not an integer";
            break;
        }
        if (type != 8) {
            out.changesState = true;
        }
        if (!record.Read(type, line)) {
            // The transcript ends on the type of the line that could not be read.
            out.transcript += LineBuilder(type).Text();
            out.status = ParseStatus::ReadError;
            out.errorLine = line;
            out.errorReason = record.reason;
            break;
        }
    }
    return out;
}

std::string SerializeConfig(std::span<const DuskwheelConfigStruct, kConventionCount> conventions,
                            const TownDataArray& towns, std::int32_t townSelected,
                            std::int32_t verbose) {
    std::string out;
    out.reserve(4096 + towns.size() * 96);
    auto put = [&out](const std::string& line) {
        out += line;
        out += "\r\n";
    };

    put(kDashLine);
    put("8 --------- Config file for Salat and Sun position program ---------");
    put(kDashLine);
    put("8 - Conventions");
    for (int i = 0; i < kConventionCount; ++i) {
        const DuskwheelConfigStruct& c = conventions[static_cast<std::size_t>(i)];
        put("8 Convention Name");
        put(LineBuilder(5).Int(i, 9).Quoted(c.Name).Text());
        put("8 Convention AsrSahfi/Hanafi FajrTwilightAngle IshaTwilightAngle Sunrise/SetAngle "
            "Isha_is_Maghrib_plus xx mn ZuhrFixe ZuhrHour(h)");
        put(LineBuilder(3)
                .Int(i, 9)
                .Int(c.AsrShafi ? 1 : 0, 14)
                .Num(c.FajrTwilightAngle, 16, 10)
                .Num(c.IshaTwilightAngle, 16, 10)
                .Num(c.Sunrise_setAngle, 15, 10)
                .Int(c.Isha_is_Maghrib ? 1 : 0, 19)
                .Int(c.Isha_is_Maghrib_plus, 4)
                .Int(c.ZuhrFixe ? 1 : 0, 7)
                .Num(c.ZuhrFixeHour, 15, 10)
                .Text());
        put("8 - Time (mn) to add to get Salat");
        put("8 Convention Fajr     Chourouk Zuhr     Asr      Maghrib  Isha");
        LineBuilder offsets(4);
        offsets.Int(i, 9);
        for (double v : c.time2add4salat) {
            offsets.Num(v, 7, 10);
        }
        put(offsets.Text());
        put(kDashLine);
    }
    put("8 - sources :");
    put("8 - Jean Meeus, Astronomical Algorithms, 1st ed., Willmann-Bell 1991, ch. 24 Solar "
        "Coordinates");
    put("8 - Jean Meeus, Astronomical Algorithms, ch. 11 Sidereal Time at Greenwich");
    put("8 - https://aa.usno.navy.mil/faq/sun_approx  Approximate Solar Coordinates (USNO)");
    put("8 - https://gml.noaa.gov/grad/solcalc/calcdetails.html  NOAA solar calculation details");
    put("8 - https://en.wikipedia.org/wiki/Salah_times  prayer times, twilight angles and "
        "conventions");
    put("8 - https://www.openstreetmap.org  place names and coordinates of towns");
    put(kDashLine);
    put("8 NumberOfTowns  TownSelected  Verbose");
    put(LineBuilder(1)
            .Int(static_cast<long long>(towns.size()), 13)
            .Int(townSelected, 12)
            .Int(verbose, 7)
            .Text());
    put(kDashLine);
    put("8 - Town location and TimeZone");
    put("8 Country          Name             latitude    longitude   TimeZone DST Convention");
    for (const TownData& town : towns) {
        put(LineBuilder(2)
                .Field(town.Country, 15)
                .Field(town.Name, 15)
                .Num(town.latitude, 10, 10)
                .Num(town.longitude, 10, 10)
                .Int(town.TimeZone, 7)
                .Int(town.DST, 2)
                .Int(town.Convention, 2)
                .Text());
    }
    put(kDashLine);
    return out;
}

} // namespace duskwheel
