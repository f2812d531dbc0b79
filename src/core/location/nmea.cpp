#include "location/nmea.h"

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
    if (r.fields[2] != "A") {
        r.outcome = RmcOutcome::NoFix;
        return r;
    }
    const std::optional<double> latitude = NmeaAngleToDegrees(r.fields[3]);
    const std::optional<double> longitude = NmeaAngleToDegrees(r.fields[5]);
    if (!latitude || !longitude) {
        r.outcome = RmcOutcome::BadCoordinates;
        return r;
    }
    const GeoPoint fix{r.fields[4] == "S" ? -*latitude : *latitude,
                       r.fields[6] == "W" ? -*longitude : *longitude};
    if (!IsOnEarth(fix.latitude, fix.longitude)) {
        r.outcome = RmcOutcome::BadCoordinates;
        return r;
    }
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
    case RmcOutcome::BadCoordinates:
        break;
    }
    return "Not valid";
}

} // namespace duskwheel
