// data.cfg as bytes. Numbers are always written and read with a point,
// whatever the user's locale.

#include "config/config_file.h"

#include "config/record_checks.h"
#include "location/coordinates.h"
#include "text/ascii.h"

#include <algorithm>
#include <charconv>

namespace duskwheel {

namespace {

const char* const kDashLine =
    "8 ------------------------------------------------------------------";
const char* const kTranscriptFirstLine =
    "8 -----------------  File reading transcription  ---------------";

std::string Real(double x, int precision) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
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

// The data lines, shared by the writer (10 significant digits) and the
// transcript (5), so that the two keep the same columns.
std::string NameLine(int index, const std::string& name) {
    return LineBuilder(5).Int(index, 9).Quoted(name).Text();
}

// The flags as integers: the transcript keeps the values read, not the booleans.
struct ParameterFields {
    int shafi, ishaIsMaghrib, plus, zuhrFixe;
    double fajr, isha, sunrise, zuhrHour;
};

std::string ParametersLine(int index, const ParameterFields& f, int precision) {
    return LineBuilder(3)
        .Int(index, 9)
        .Int(f.shafi, 14)
        .Num(f.fajr, 16, precision)
        .Num(f.isha, 16, precision)
        .Num(f.sunrise, 15, precision)
        .Int(f.ishaIsMaghrib, 19)
        .Int(f.plus, 4)
        .Int(f.zuhrFixe, 7)
        .Num(f.zuhrHour, 15, precision)
        .Text();
}

std::string OffsetsLine(int index, const std::array<double, kPrayerCount>& offsets, int precision) {
    LineBuilder line(4);
    line.Int(index, 9);
    for (double v : offsets) {
        line.Num(v, 7, precision);
    }
    return line.Text();
}

std::string CountLineText(long long count, long long selected, long long verbose) {
    return LineBuilder(1).Int(count, 13).Int(selected, 12).Int(verbose, 7).Text();
}

std::string TownLine(const TownData& town, int precision) {
    return LineBuilder(2)
        .Field(town.Country, 15)
        .Field(town.Name, 15)
        .Num(town.latitude, 10, precision)
        .Num(town.longitude, 10, precision)
        .Int(town.TimeZone, 7)
        .Int(town.DST, 2)
        .Int(town.Convention, 2)
        .Text();
}

constexpr int kWrittenDigits = 10;
constexpr int kTranscriptDigits = 5;

// Reads the file as a stream of blank-separated tokens, except where a line
// type takes the rest of its line, much as formatted stream extraction would,
// but failing cleanly instead of looping or overrunning on bad input.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : s_(text) {}

    // False at the end of the file (nothing but white space left).
    bool SkipSpace() {
        while (pos_ < s_.size() && IsBlank(s_[pos_])) {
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

    // A whole blank-delimited token, read by the same rules as every number
    // one program writes for another.
    bool Real(double& value) {
        if (!SkipSpace()) {
            return false;
        }
        const std::size_t start = pos_;
        while (pos_ < s_.size() && !IsBlank(s_[pos_])) {
            ++pos_;
        }
        const std::optional<double> read = ParseMachineReal(s_.substr(start, pos_ - start));
        if (read) {
            value = *read;
        }
        return read.has_value();
    }

    bool Word(std::string& word) {
        if (!SkipSpace()) {
            return false;
        }
        const std::size_t start = pos_;
        while (pos_ < s_.size() && !IsBlank(s_[pos_])) {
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
        line_ += static_cast<int>(std::count(s_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                             s_.begin() + static_cast<std::ptrdiff_t>(pos_), '\n'));
        counted_ = pos_;
        return line_;
    }

  private:
    bool Advance(const char* end, bool needDelimiter) {
        pos_ = static_cast<std::size_t>(end - s_.data());
        return !needDelimiter || pos_ >= s_.size() || IsBlank(s_[pos_]);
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

    bool Read(int type) {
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
            return Count();
        case 2:
            return Town();
        default:
            return Fail("line type " + std::to_string(type) + " is not allowed");
        }
    }

    std::string reason;
    int line = 0; // of the record being read

    // A town's zone line, matched with the towns once they are all read.
    struct ZoneLine {
        int line = 0;
        std::string text; // as the file has it, for the report
        long long index = -1;
        std::string country, name, zone;
        bool wellFormed = false;
    };
    std::vector<ZoneLine> zoneLines;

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
        if (rest.starts_with(" zone ") || rest.starts_with("\tzone ")) {
            zoneLines.push_back(ReadZoneLine(rest));
        }
        return true;
    }

    ZoneLine ReadZoneLine(const std::string& rest) const {
        ZoneLine z;
        z.line = line;
        z.text = "8" + rest;
        std::vector<std::string_view> words;
        std::string_view text = rest;
        while (true) {
            while (!text.empty() && IsSpaceOrTab(text.front())) {
                text.remove_prefix(1);
            }
            if (text.empty()) {
                break;
            }
            std::size_t end = 0;
            while (end < text.size() && !IsSpaceOrTab(text[end])) {
                ++end;
            }
            words.push_back(text.substr(0, end));
            text.remove_prefix(end);
        }
        if (words.size() != 5) {
            return z;
        }
        long long index = 0;
        for (const char c : words[1]) {
            if (c < '0' || c > '9' || index > 1000000) {
                return z;
            }
            index = index * 10 + (c - '0');
        }
        if (words[1].empty() || !IsZoneNameText(words[4])) {
            return z;
        }
        z.index = index;
        z.country = words[2];
        z.name = words[3];
        z.zone = words[4];
        z.wellFormed = true;
        return z;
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
        std::string name = ExtractName(rest);
        // A name the writer's layout would push past the line limit is
        // refused here, so that every name read can be saved and read again.
        if (const FieldProblems problems = CheckConventionName(name); !problems.empty()) {
            return Fail(ProblemsText(problems));
        }
        ConventionLines& c = out_.conventions[static_cast<std::size_t>(index)];
        c.values.Name = std::move(name);
        c.hasName = true;
        Echo(NameLine(index, c.values.Name));
        return true;
    }

    bool Parameters() {
        int index = 0;
        ParameterFields f{};
        if (!Index(index)) {
            return false;
        }
        if (!(in_.Int(f.shafi) && in_.Real(f.fajr) && in_.Real(f.isha) && in_.Real(f.sunrise) &&
              in_.Int(f.ishaIsMaghrib) && in_.Int(f.plus) && in_.Int(f.zuhrFixe) &&
              in_.Real(f.zuhrHour))) {
            return Fail("a convention parameter is missing or not a number");
        }
        DuskwheelConfigStruct c;
        c.AsrShafi = f.shafi == 1;
        c.FajrTwilightAngle = f.fajr;
        c.IshaTwilightAngle = f.isha;
        c.Sunrise_setAngle = f.sunrise;
        c.Isha_is_Maghrib = f.ishaIsMaghrib == 1;
        c.Isha_is_Maghrib_plus = f.plus;
        c.ZuhrFixe = f.zuhrFixe == 1;
        c.ZuhrFixeHour = f.zuhrHour;
        if (const FieldProblems problems = CheckConventionParameters(c); !problems.empty()) {
            return Fail(ProblemsText(problems));
        }
        ConventionLines& lines = out_.conventions[static_cast<std::size_t>(index)];
        c.Name = std::move(lines.values.Name);
        c.time2add4salat = lines.values.time2add4salat;
        lines.values = std::move(c);
        lines.hasParameters = true;
        Echo(ParametersLine(index, f, kTranscriptDigits));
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
        if (const FieldProblems problems = CheckConventionOffsets(offsets); !problems.empty()) {
            return Fail(ProblemsText(problems));
        }
        ConventionLines& lines = out_.conventions[static_cast<std::size_t>(index)];
        lines.values.time2add4salat = offsets;
        lines.hasOffsets = true;
        Echo(OffsetsLine(index, offsets, kTranscriptDigits));
        return true;
    }

    bool Count() {
        CountLine count;
        if (!(in_.Int(count.numberOfTowns) && in_.Int(count.townSelected) &&
              in_.Int(count.verbose))) {
            return Fail("NumberOfTowns, TownSelected or Verbose is missing or not an integer");
        }
        Echo(CountLineText(count.numberOfTowns, count.townSelected, count.verbose));
        if (count.numberOfTowns <= 0) {
            out_.warnings.emplace_back("Invalid number of towns");
        }
        out_.count = count;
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
        if (const FieldProblems problems = CheckTown(town); !problems.empty()) {
            return Fail(ProblemsText(problems));
        }
        Echo(TownLine(town, kTranscriptDigits));
        out_.towns.push_back(std::move(town));
        return true;
    }

    Scanner& in_;
    ParsedConfig& out_;
};

// Each zone line given to its town: the one at its index when the names agree,
// else the only town of those names, so a list reordered by hand keeps its
// zones. A line that names no town, or no zone, is told and left out.
void MatchZoneLines(const std::vector<RecordReader::ZoneLine>& lines, ParsedConfig& out) {
    std::string problems;
    auto tell = [&problems](const RecordReader::ZoneLine& z, const std::string& why) {
        if (!problems.empty()) {
            problems += "\n";
        }
        problems += "data.cfg line " + std::to_string(z.line) + ": " + why + "; the line \"" +
                    z.text + "\" is dropped";
    };
    for (const RecordReader::ZoneLine& z : lines) {
        if (!z.wellFormed) {
            tell(z, "not a time zone line (8 zone <index> <Country> <Name> <Zone>)");
            continue;
        }
        auto named = [&z](const TownData& t) { return t.Country == z.country && t.Name == z.name; };
        TownData* town = nullptr;
        if (z.index >= 0 && static_cast<std::size_t>(z.index) < out.towns.size() &&
            named(out.towns[static_cast<std::size_t>(z.index)])) {
            town = &out.towns[static_cast<std::size_t>(z.index)];
        } else if (std::count_if(out.towns.begin(), out.towns.end(), named) == 1) {
            town = &*std::find_if(out.towns.begin(), out.towns.end(), named);
        }
        if (town == nullptr) {
            tell(z, "no town " + z.country + " " + z.name + " for the time zone " + z.zone);
            continue;
        }
        town->Zone = z.zone;
    }
    if (!problems.empty()) {
        out.warnings.push_back(std::move(problems));
    }
}

} // namespace

bool IsZoneNameText(std::string_view name) {
    // The tz database's own rule for names: ASCII letters, digits, '/', '_',
    // '-', '+', no empty or dot-led part (so never a path out of the folder).
    if (name.empty() || name.size() > 64) {
        return false;
    }
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (i == partStart || name[partStart] == '.') {
                return false;
            }
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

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
    // The transcript is about as long as the file: one allocation, not a
    // chain of copies as it grows.
    out.transcript.reserve(bytes.size() + bytes.size() / 8 + 128);
    out.transcript += kTranscriptFirstLine;
    out.transcript += "\r\n";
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
        record.line = line;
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
        if (!record.Read(type)) {
            // The transcript ends on the type of the line that could not be read.
            out.transcript += LineBuilder(type).Text();
            out.status = ParseStatus::ReadError;
            out.errorLine = line;
            out.errorReason = record.reason;
            break;
        }
    }
    MatchZoneLines(record.zoneLines, out);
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
        put(NameLine(i, c.Name));
        put("8 Convention AsrSahfi/Hanafi FajrTwilightAngle IshaTwilightAngle Sunrise/SetAngle "
            "Isha_is_Maghrib_plus xx mn ZuhrFixe ZuhrHour(h)");
        put(ParametersLine(i,
                           {c.AsrShafi ? 1 : 0, c.Isha_is_Maghrib ? 1 : 0, c.Isha_is_Maghrib_plus,
                            c.ZuhrFixe ? 1 : 0, c.FajrTwilightAngle, c.IshaTwilightAngle,
                            c.Sunrise_setAngle, c.ZuhrFixeHour},
                           kWrittenDigits));
        put("8 - Time (mn) to add to get Salat");
        put("8 Convention Fajr     Chourouk Zuhr     Asr      Maghrib  Isha");
        put(OffsetsLine(i, c.time2add4salat, kWrittenDigits));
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
    put(CountLineText(static_cast<long long>(towns.size()), townSelected, verbose));
    put(kDashLine);
    put("8 - Town location and TimeZone");
    put("8 Country          Name             latitude    longitude   TimeZone DST Convention");
    for (const TownData& town : towns) {
        put(TownLine(town, kWrittenDigits));
    }
    put(kDashLine);
    // Zones in comments, so that a reader of the older format still reads
    // every town (with its whole-hour fields) and a file without zones is
    // written as before.
    if (std::any_of(towns.begin(), towns.end(),
                    [](const TownData& t) { return !t.Zone.empty(); })) {
        put("8 - Time zones (tz database)");
        for (std::size_t i = 0; i < towns.size(); ++i) {
            const TownData& t = towns[i];
            if (!t.Zone.empty()) {
                put("8 zone " + std::to_string(i) + " " + t.Country + " " + t.Name + " " + t.Zone);
            }
        }
        put(kDashLine);
    }
    return out;
}

} // namespace duskwheel
