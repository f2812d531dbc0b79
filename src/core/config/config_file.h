#pragma once
// data.cfg as bytes: a pure parser (bytes in, what the file says out) and the
// serialiser that gives the bytes the program writes. Neither touches a file,
// a message box or the program state; ReadConfigFile and WriteConfigFile put
// them together with the files and the messages.

#include "state/records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace duskwheel {

// The fields of one convention that the file sets. Each line type sets its
// own fields, so the last line of each type for an index is what counts.
struct ConventionLines {
    bool hasName = false;       // a type-5 line: Name
    bool hasParameters = false; // a type-3 line: flags, angles, Isha_is_Maghrib_plus, ZuhrFixeHour
    bool hasOffsets = false;    // a type-4 line: time2add4salat
    DuskwheelConfigStruct values; // only the fields of the lines present are meaningful

    // Copies the fields this file sets onto a convention; the others stay.
    void ApplyTo(DuskwheelConfigStruct& convention) const;
};

// A type-1 line.
struct CountLine {
    std::int32_t numberOfTowns = 0;
    std::int32_t townSelected = 0;
    std::int32_t verbose = 0;
};

enum class ParseStatus {
    Complete, // the whole file was read
    Stopped,  // the stop predicate asked to leave; what came before is kept
    ReadError // a line that cannot be read; what came before is kept
};

struct ParsedConfig {
    std::array<ConventionLines, kConventionCount> conventions{};
    // The last type-1 line. When there is one, the towns replace the list in
    // memory (each such line empties it); otherwise they are appended to it
    // and the count in memory stays.
    std::optional<CountLine> count;
    TownDataArray towns; // the town lines after the last type-1 line (all of them without one)
    // A line other than a comment was met (even one that could not be read):
    // the towns or conventions in memory may no longer be what the current
    // location was applied from.
    bool changesState = false;
    // What the reading tells the user about and goes on ("Invalid number of towns").
    std::vector<std::string> warnings;
    // The bytes of read_echo.cfg, written for every reading.
    std::string transcript;
    ParseStatus status = ParseStatus::Complete;
    int errorLine = 0;       // 1-based line where the unreadable record starts
    std::string errorReason; // what was wrong with it, for diagnostics
};

// Asked once before each line; true stops the reading there (the Escape key).
using StopPredicate = std::function<bool()>;

ParsedConfig ParseConfig(std::string_view bytes, const StopPredicate& stop = {});

// The whole data.cfg the program writes, CR LF line ends. The count written
// is the list's own length, so the file always reads back.
std::string SerializeConfig(std::span<const DuskwheelConfigStruct, kConventionCount> conventions,
                            const TownDataArray& towns, std::int32_t townSelected,
                            std::int32_t verbose);

// Whether a text has the form of a tz-database zone name ("America/St_Johns"):
// what a zone line may hold, whether or not this system knows the zone.
bool IsZoneNameText(std::string_view name);

// Limits of the reader: a town word, and the rest of a comment or name line.
inline constexpr std::size_t kMaxTownWordLength = 31;
inline constexpr std::size_t kMaxRestOfLineLength = 199;

} // namespace duskwheel
