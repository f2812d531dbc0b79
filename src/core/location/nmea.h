#pragma once
// NMEA 0183 RMC sentences from a GPS receiver: the framer that cuts packets out
// of the byte stream of a serial port, and the decoding of one packet into the
// receiver's fix and the diagnostic lines of the report. Pure: bytes in,
// values out; the panel and the command line write the lines and labels.

#include "location/coordinates.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duskwheel {

inline constexpr std::string_view kRmcStart = "$GPRMC,";
inline constexpr std::string_view kRmcStop = "\r\n";

// Cuts "$GPRMC," ... CR LF packets, both strings included, out of bytes that
// arrive in chunks of any size (half a packet, several packets). Bytes outside
// a packet are dropped. A start string inside an unfinished packet means the
// receiver lost the end of the previous sentence: the packet restarts there,
// so the new sentence arrives whole instead of glued to a broken one. A packet
// that grows past kMaxPacketBytes without its stop string is dropped, so a
// noisy line never makes the framer hold more than that.
class NmeaFramer {
  public:
    // An RMC sentence is at most 82 characters; this leaves room for talkative
    // receivers while bounding what noise can make us keep.
    static constexpr std::size_t kMaxPacketBytes = 1024;

    // The packets completed by these bytes, in order of arrival.
    std::vector<std::string> Feed(std::string_view bytes);
    // Forgets a partly received packet (the port was closed).
    void Reset();
    // Bytes held for a packet not yet complete, start string included.
    std::size_t PendingBytes() const { return inPacket_ ? packet_.size() : matched_; }

  private:
    void Search(char c);

    std::string packet_;
    bool inPacket_ = false;
    std::size_t matched_ = 0; // length of the start string's prefix just seen
};

// Packet shapes, from the first check that fails to the valid fix.
enum class RmcOutcome {
    TooShort,           // cannot hold "$", "*", two checksum digits and CR LF
    ChecksumUnreadable, // no "*" before the two digits, or a digit that is not hexadecimal
    ChecksumMismatch,   // the digits do not match the body
    NoFix,              // status field other than "A"
    BadField,           // "A", but a field not in its form where it stands (a bad sentence)
    Valid,
};

inline constexpr std::size_t kRmcFieldCount = 13;

struct RmcPacket {
    RmcOutcome outcome = RmcOutcome::TooShort;
    std::string_view packet; // as received, stop string included
    std::string_view body;   // between "$" and "*": the bytes the checksum covers
    char checksumChars[2] = {0, 0};
    std::uint8_t received = 0; // the checksum digits' value, when readable
    std::uint8_t local = 0;    // exclusive or of the body's bytes
    // The 13 fields: only filled once the checksum matched.
    std::array<std::string_view, kRmcFieldCount> fields{};
    // BadField: the position of the first field out of its form, counted from
    // the message identifier (0) as the sentence lays them out, every comma
    // a separator (kRmcFieldCount: more fields than an RMC sentence has).
    std::size_t badField = 0;
    GeoPoint fix; // only when Valid
};

// Decodes one packet of any length and any bytes; the views point into `packet`.
// The body is the packet without its first character and its last five ("*",
// two checksum digits, CR LF), as the receiver's framing puts them.
RmcPacket DecodeRmcPacket(std::string_view packet);

// Where a body's fields stand, every comma a separator: an empty field keeps
// its place. -1 when each is in its form, else the position of the first that
// is not. A receiver writes latitude as ddmm.mmmm and longitude as
// dddmm.mmmm, unsigned, minutes below 60, hemispheres N/S and E/W; time
// (hhmmss.sss), speed, course, date (ddmmyy), magnetic variation and its side,
// mode and navigational status may be empty but otherwise keep their forms.
// The status is not judged here.
int FirstBadRmcField(std::string_view body);

// The name of an RMC field by its position, as the report labels it:
// "Latitude", "N_S_Indicator"...
std::string RmcFieldName(std::size_t position);

// The 13 fields of a body: the first 12 end at a comma, the 13th is the rest.
// A run of commas is one separator, so an empty field takes no place and the
// later fields move up by one (an empty magnetic variation puts the mode
// letter in its place); fields missing at the end are empty.
std::array<std::string_view, kRmcFieldCount> SplitRmcFields(std::string_view body);

// ddmm.mmmm or dddmm.mmmm to decimal degrees: x / 100 split into whole
// degrees d and a fraction f holding minutes / 100, then d + f * 5 / 3.
// Empty when the text is not a number.
std::optional<double> NmeaAngleToDegrees(std::string_view field);

// The report lines of a packet, written whatever the verbose switch says:
// "reçu:" and the packet (its stop string is the line's end), "1stCS:",
// "2ndCS:", "reçu Extrac:" and the body; "RedCheckSum:" (when readable) and
// "LocalCheckSum:" as signed 8-bit decimals; the 13 labelled fields once the
// checksum matches. A packet too short to hold a checksum gives only its
// "reçu:" line.
std::vector<std::string> RmcReportLines(const RmcPacket& decoded);

// "Coord valid", "CheckSum invalide" or "Not valid".
const char* RmcOutcomeText(RmcOutcome outcome);
// The status label of a decoded packet: RmcOutcomeText, naming the field at
// fault for a bad sentence ("Not valid: bad Latitude field").
std::string RmcStatusText(const RmcPacket& decoded);

// The 13 report labels, "  Message_ID:" to "  Mode:".
extern const std::array<const char*, kRmcFieldCount> kRmcFieldLabels;

} // namespace duskwheel
