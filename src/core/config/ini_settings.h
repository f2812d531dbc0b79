#pragma once
// The settings of Duskwheel.ini: the GPS receiver's serial port and speed,
// the state and place of the detached display, and the internet services of
// the location lookup and the update check. A plain value: the
// windows map it to their controls and back, the file layer reads and writes
// it. Sections, keys and defaults are those of the file the program has
// always written, so an existing Duskwheel.ini keeps its meaning and bytes.

#include "astro/high_latitude.h"
#include "astro/night_times.h"
#include "config/ini_file.h"
#include "location/lookup_request.h"
#include "location/nominatim.h"

#include <array>
#include <string>

namespace duskwheel {

// The serial port's list of speeds in bit/s, indexed by "Baud Rate"; index 0
// stands for the port's own (custom) speed.
inline constexpr std::array<int, 16> kBaudRates = {0,     110,    300,    600,   1200,  2400,
                                                   4800,  9600,   14400,  19200, 38400, 56000,
                                                   57600, 115200, 128000, 256000};

struct IniSettings {
    // [COM GPS]
    std::string comPort = "COM46"; // "Port COM", Latin-1
    int baudRateIndex = 10;        // "Baud Rate": 38400 bit/s
    // [Display]
    bool displayOn = false;    // "Display On": the detached display shown
    bool alphaBlend = false;   // "Alpha Blend": translucent
    int alphaBlendValue = 200; // "Alpha Blend Value": opacity, 0 transparent .. 255 opaque
    int top = 200;             // "Window position Top", screen pixels
    int left = 500;            // "Window position Left"
    bool fixed = false;        // "Fixed": the display cannot be dragged
    bool alwaysOnTop = false;  // "Always On Top"
    bool nightTimes = false;   // "Night Times": midnight and the last third shown
    // [Internet]
    std::string lookupService = kDefaultLookupService;   // "Lookup Service": base address
    LookupFormat lookupFormat = LookupFormat::Nominatim; // "Lookup Format": "osm" or "line"
    std::string versionService;                          // "Version Service": none by default
    // [Computation]
    DayRules rules;                                    // "High Latitude Rule", "Polar Rule"
    NightBasis nightBasis = NightBasis::MaghribToFajr; // "Night Basis"

    bool operator==(const IniSettings&) const = default;
};

// The values the file's text holds. Whatever is absent or does not parse
// takes its default; an opacity outside 0 .. 255 is brought to the nearer
// end, a speed index outside the table takes the default speed, an empty
// lookup service the default one, a format other than "osm" or "line" "osm".
IniSettings SettingsFromIni(const IniFile& ini);

// Sets the twelve keys, each in place where the file has it, in the order the
// program has always written them (the Internet section); nothing else in the
// file changes. The later keys ("Night Times", the Computation section) are
// written when they differ from their default or the file already has them,
// so a file of a user who never chose them keeps its bytes.
void SettingsToIni(const IniSettings& settings, IniFile& ini);

// The settings of the file at `path`; all defaults when it is absent or
// unreadable.
IniSettings LoadIniSettings(const std::string& path);

// Writes the settings into the file at `path`, keeping whatever else it
// holds, through a temporary file and a rename. False, with a short reason in
// `error` (when given), if it could not be read or written: the previous file
// is then left as it was.
bool SaveIniSettings(const std::string& path, const IniSettings& settings,
                     std::string* error = nullptr);

} // namespace duskwheel
