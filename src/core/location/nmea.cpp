#include "location/nmea.h"

#include <algorithm>
#include <cmath>

namespace duskwheel {

const std::array<const char*, kRmcFieldCount> kRmcFieldLabels = {
    "  Message_ID:",    "  UTC_Time:",           "  Status:",
    "  Latitude:",      "  N_S_Indicator:",      "  Longitude:",
    "  E_W_Indicator:", "  Speed_Over_Ground:",  "  Course_Over_Ground:",
    "  Date:",          "  Magnetic_Variation:", "  E_W_Magnetic_Indicator:",
    "  Mode:",
};

namespace {

// The length of the longest end of `seen` that begins the start string.
std::size_t StartPrefixAtEnd(std::string_view seen) {
    for (std::size_t n = std::min(seen.size(), kRmcStart.size() - 1); n > 0; --n) {
        if (seen.substr(seen.size() - n) == kRmcStart.substr(0, n)) {
            return n;
        }
    }
    return 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // NMEA writes capitals; a receiver writing small letters still means the same value.
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string SignedByte(std::uint8_t value) {
    return std::to_string(static_cast<int>(static_cast<std::int8_t>(value)));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of `count` digits at the start of `text`; -1 when they are not all digits.
int Digits(std::string_view text, std::size_t count) {
    if (text.size() < count) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsDigit(text[i])) {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Digits, then optionally a point and at least one digit: no sign, no
// exponent, no blanks, as a receiver writes its numbers.
bool IsUnsignedDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    if (i == 0) {
        return false;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != '.' || i + 1 == text.size()) {
        return false;
    }
    for (++i; i < text.size(); ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// Nothing, or a point and at least one digit: what may follow the whole
// minutes or seconds.
bool IsDecimalsOrNothing(std::string_view text) {
    if (text.empty()) {
        return true;
    }
    return text.size() > 1 && text[0] == '.' &&
           std::all_of(text.begin() + 1, text.end(), [](char c) { return IsDigit(c); });
}

// ddmm.mmmm (degreeDigits 2, up to 90) or dddmm.mmmm (3, up to 180): the
// degrees always take their full width, so a missing or extra digit cannot
// move minutes into the degrees.
bool IsNmeaAngle(std::string_view text, std::size_t degreeDigits, int maxDegrees) {
    const int degrees = Digits(text, degreeDigits);
    const int minutes = Digits(text.substr(std::min(text.size(), degreeDigits)), 2);
    if (degrees < 0 || minutes < 0 || minutes >= 60 || degrees > maxDegrees) {
        return false;
    }
    const std::string_view rest = text.substr(degreeDigits + 2);
    if (!IsDecimalsOrNothing(rest)) {
        return false;
    }
    // The pole and the antimeridian themselves, nothing past them.
    if (degrees == maxDegrees) {
        return minutes == 0 && rest.find_first_not_of(".0") == std::string_view::npos;
    }
    return true;
}

// hhmmss with optional decimals of the second; 60 seconds for a leap second.
bool IsNmeaTime(std::string_view text) {
    const int h = Digits(text, 2);
    const int m = Digits(text.substr(std::min<std::size_t>(text.size(), 2)), 2);
    const int s = Digits(text.substr(std::min<std::size_t>(text.size(), 4)), 2);
    if (h < 0 || m < 0 || s < 0 || h > 23 || m > 59 || s > 60) {
        return false;
    }
    return IsDecimalsOrNothing(text.substr(6));
}

// ddmmyy.
bool IsNmeaDate(std::string_view text) {
    const int d = Digits(text, 2);
    const int m = Digits(text.substr(std::min<std::size_t>(text.size(), 2)), 2);
    return text.size() == 6 && d >= 1 && d <= 31 && m >= 1 && m <= 12 &&
           Digits(text.substr(4), 2) >= 0;
}

bool IsOneOf(std::string_view text, std::string_view letters) {
    return text.size() == 1 && letters.find(text[0]) != std::string_view::npos;
}

bool IsNumberUpTo(std::string_view text, double limit) {
    if (!IsUnsignedDecimal(text)) {
        return false;
    }
    const std::optional<double> v = ParseMachineReal(text);
    return v && *v <= limit;
}

// Positions of an RMC sentence: identifier, time, status, latitude, N/S,
// longitude, E/W, speed, course, date, magnetic variation, its side, mode
// (NMEA 2.3) and navigational status (NMEA 4.1).
constexpr std::size_t kRmcPositions = 14;
constexpr std::size_t kRequiredPositions = 7; // through the longitude's side

// The first 13 fields where the sentence puts them, empty ones included.
std::array<std::string_view, kRmcFieldCount> PlacedFields(std::string_view body) {
    std::array<std::string_view, kRmcFieldCount> fields{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < kRmcFieldCount && pos <= body.size(); ++i) {
        const std::size_t comma = body.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? body.size() : comma;
        fields[i] = body.substr(pos, end - pos);
        pos = end + 1;
    }
    return fields;
}

bool FieldInItsForm(std::size_t position, std::string_view f) {
    switch (position) {
    case 0:
        return f == "GPRMC";
    case 1:
        return f.empty() || IsNmeaTime(f);
    case 2:
        return IsOneOf(f, "AV");
    case 3:
        return IsNmeaAngle(f, 2, 90);
    case 4:
        return IsOneOf(f, "NS");
    case 5:
        return IsNmeaAngle(f, 3, 180);
    case 6:
        return IsOneOf(f, "EW");
    case 7:
        return f.empty() || IsUnsignedDecimal(f);
    case 8:
        return f.empty() || IsNumberUpTo(f, 360);
    case 9:
        return f.empty() || IsNmeaDate(f);
    case 10:
        return f.empty() || IsNumberUpTo(f, 180);
    case 11:
        return f.empty() || IsOneOf(f, "EW");
    case 12:
        // Autonomous, differential, estimated, float RTK, manual, no fix,
        // precise, RTK, simulated.
        return f.empty() || IsOneOf(f, "ADEFMNPRS");
    case 13:
        // Safe, caution, unsafe, not valid.
        return f.empty() || IsOneOf(f, "SCUV");
    default:
        return false;
    }
}

} // namespace

void NmeaFramer::Search(char c) {
    if (c == kRmcStart[matched_]) {
        if (++matched_ == kRmcStart.size()) {
            packet_.assign(kRmcStart);
            inPacket_ = true;
            matched_ = 0;
        }
        return;
    }
    // Only the matched prefix and this byte can hold the beginning of a start string.
    char seen[kRmcStart.size()];
    kRmcStart.copy(seen, matched_);
    seen[matched_] = c;
    matched_ = StartPrefixAtEnd(std::string_view(seen, matched_ + 1));
}

std::vector<std::string> NmeaFramer::Feed(std::string_view bytes) {
    std::vector<std::string> packets;
    for (const char c : bytes) {
        if (!inPacket_) {
            Search(c);
            continue;
        }
        packet_ += c;
        const std::string_view held(packet_);
        if (held.ends_with(kRmcStop)) {
            packets.push_back(packet_);
            packet_.clear();
            inPacket_ = false;
        } else if (held.size() > kRmcStart.size() && held.ends_with(kRmcStart)) {
            packet_.assign(kRmcStart);
        } else if (held.size() >= kMaxPacketBytes) {
            // Keep only what may begin the next start string.
            matched_ = StartPrefixAtEnd(held);
            packet_.clear();
            inPacket_ = false;
        }
    }
    return packets;
}

void NmeaFramer::Reset() {
    packet_.clear();
    inPacket_ = false;
    matched_ = 0;
}

std::array<std::string_view, kRmcFieldCount> SplitRmcFields(std::string_view body) {
    std::array<std::string_view, kRmcFieldCount> fields{};
    std::size_t pos = 0;
    const auto skipCommas = [&] {
        while (pos < body.size() && body[pos] == ',') {
            ++pos;
        }
    };
    for (std::size_t i = 0; i + 1 < kRmcFieldCount; ++i) {
        skipCommas();
        if (pos >= body.size()) {
            return fields;
        }
        const std::size_t comma = body.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? body.size() : comma;
        fields[i] = body.substr(pos, end - pos);
        pos = end;
    }
    skipCommas();
    fields[kRmcFieldCount - 1] = body.substr(std::min(pos, body.size()));
    return fields;
}

int FirstBadRmcField(std::string_view body) {
    std::size_t position = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = body.find(',', pos);
        const std::string_view field = body.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        if (position >= kRmcPositions || !FieldInItsForm(position, field)) {
            return static_cast<int>(position);
        }
        ++position;
        if (comma == std::string_view::npos) {
            break;
        }
        pos = comma + 1;
    }
    // A sentence cut short before the fix's last field is no fix, however
    // well formed its beginning.
    return position < kRequiredPositions ? static_cast<int>(position) : -1;
}

std::string RmcFieldName(std::size_t position) {
    if (position >= kRmcFieldCount) {
        return position == kRmcFieldCount ? "Navigational_Status" : "Extra";
    }
    std::string_view label = kRmcFieldLabels[position];
    label.remove_prefix(2);
    label.remove_suffix(1);
    return std::string(label);
}

std::optional<double> NmeaAngleToDegrees(std::string_view field) {
    const std::optional<double> x = ParseMachineReal(field);
    if (!x) {
        return std::nullopt;
    }
    const double v = *x * 0.01;
    const double d = std::trunc(v);
    return d + (v - d) * 5 / 3;
}

RmcPacket DecodeRmcPacket(std::string_view packet) {
    RmcPacket r;
    r.packet = packet;
    // "$" + "*" + two digits + CR LF: anything shorter has no place for a checksum.
    constexpr std::size_t kFraming = 6;
    if (packet.size() < kFraming) {
        r.outcome = RmcOutcome::TooShort;
        return r;
    }
    const std::size_t L = packet.size();
    r.body = packet.substr(1, L - kFraming);
    r.checksumChars[0] = packet[L - 4];
    r.checksumChars[1] = packet[L - 3];
    for (const char c : r.body) {
        r.local ^= static_cast<std::uint8_t>(c);
    }
    const int high = HexDigit(r.checksumChars[0]);
    const int low = HexDigit(r.checksumChars[1]);
    // Without its "*" the two "digits" are the body's own last bytes, which may
    // match by chance: such a packet carries no checksum at all.
    if (packet[L - 5] != '*' || high < 0 || low < 0) {
        r.outcome = RmcOutcome::ChecksumUnreadable;
        return r;
    }
    r.received = static_cast<std::uint8_t>(high * 16 + low);
    if (r.received != r.local) {
        r.outcome = RmcOutcome::ChecksumMismatch;
        return r;
    }
    r.fields = SplitRmcFields(r.body);
    // The report shows the fields as the split lays them out; the fix is
    // taken from where the sentence really puts them, so an empty field
    // cannot move a hemisphere letter or the minutes into another's place.
    const std::array<std::string_view, kRmcFieldCount> placed = PlacedFields(r.body);
    if (placed[2] != "A") {
        r.outcome = RmcOutcome::NoFix;
        return r;
    }
    if (const int bad = FirstBadRmcField(r.body); bad >= 0) {
        r.badField = static_cast<std::size_t>(bad);
        r.outcome = RmcOutcome::BadField;
        return r;
    }
    // The forms checked above make both angles numbers on the Earth.
    const double latitude = NmeaAngleToDegrees(placed[3]).value_or(0);
    const double longitude = NmeaAngleToDegrees(placed[5]).value_or(0);
    const GeoPoint fix{placed[4] == "S" ? -latitude : latitude,
                       placed[6] == "W" ? -longitude : longitude};
    r.fix = fix;
    r.outcome = RmcOutcome::Valid;
    return r;
}

std::vector<std::string> RmcReportLines(const RmcPacket& decoded) {
    std::vector<std::string> lines;
    std::string_view shown = decoded.packet;
    if (shown.ends_with(kRmcStop)) {
        shown.remove_suffix(kRmcStop.size());
    }
    lines.push_back("re\xE7u:" + std::string(shown));
    if (decoded.outcome == RmcOutcome::TooShort) {
        return lines;
    }
    lines.push_back(std::string("1stCS:") + decoded.checksumChars[0]);
    lines.push_back(std::string("2ndCS:") + decoded.checksumChars[1]);
    lines.push_back("re\xE7u Extrac:" + std::string(decoded.body));
    if (decoded.outcome != RmcOutcome::ChecksumUnreadable) {
        lines.push_back("RedCheckSum:" + SignedByte(decoded.received));
    }
    lines.push_back("LocalCheckSum:" + SignedByte(decoded.local));
    if (decoded.outcome == RmcOutcome::ChecksumUnreadable ||
        decoded.outcome == RmcOutcome::ChecksumMismatch) {
        return lines;
    }
    for (std::size_t i = 0; i < kRmcFieldCount; ++i) {
        lines.push_back(kRmcFieldLabels[i] + std::string(decoded.fields[i]));
    }
    return lines;
}

const char* RmcOutcomeText(RmcOutcome outcome) {
    switch (outcome) {
    case RmcOutcome::Valid:
        return "Coord valid";
    case RmcOutcome::ChecksumUnreadable:
    case RmcOutcome::ChecksumMismatch:
        return "CheckSum invalide";
    case RmcOutcome::TooShort:
    case RmcOutcome::NoFix:
    case RmcOutcome::BadField:
        break;
    }
    return "Not valid";
}

std::string RmcStatusText(const RmcPacket& decoded) {
    std::string text = RmcOutcomeText(decoded.outcome);
    if (decoded.outcome == RmcOutcome::BadField) {
        text += ": bad " + RmcFieldName(decoded.badField) + " field";
    }
    return text;
}

} // namespace duskwheel
