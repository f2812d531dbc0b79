#include "config/ini_settings.h"

#include <algorithm>

namespace duskwheel {

namespace {

constexpr const char* kComSection = "COM GPS";
constexpr const char* kDisplaySection = "Display";
constexpr const char* kPortKey = "Port COM";
constexpr const char* kBaudKey = "Baud Rate";
constexpr const char* kDisplayOnKey = "Display On";
constexpr const char* kAlphaKey = "Alpha Blend";
constexpr const char* kAlphaValueKey = "Alpha Blend Value";
constexpr const char* kTopKey = "Window position Top";
constexpr const char* kLeftKey = "Window position Left";
constexpr const char* kFixedKey = "Fixed";
constexpr const char* kOnTopKey = "Always On Top";
constexpr const char* kInternetSection = "Internet";
constexpr const char* kLookupServiceKey = "Lookup Service";
constexpr const char* kLookupFormatKey = "Lookup Format";
constexpr const char* kVersionServiceKey = "Version Service";
constexpr const char* kNightTimesKey = "Night Times";
constexpr const char* kComputationSection = "Computation";
constexpr const char* kHighLatitudeKey = "High Latitude Rule";
constexpr const char* kPolarKey = "Polar Rule";
constexpr const char* kNightBasisKey = "Night Basis";

// A key added after the file's documented set: written once the user chose
// something else than its default, and kept up to date from then on.
void WriteIfChosen(IniFile& ini, const char* section, const char* key, std::string_view value,
                   bool isDefault) {
    if (!isDefault || ini.ValueExists(section, key)) {
        ini.WriteString(section, key, value);
    }
}

} // namespace

IniSettings SettingsFromIni(const IniFile& ini) {
    const IniSettings defaults;
    IniSettings s;
    s.comPort = ini.ReadString(kComSection, kPortKey, defaults.comPort);
    s.baudRateIndex = ini.ReadInteger(kComSection, kBaudKey, defaults.baudRateIndex);
    if (s.baudRateIndex < 0 || s.baudRateIndex >= static_cast<int>(kBaudRates.size())) {
        s.baudRateIndex = defaults.baudRateIndex; // no such speed
    }
    s.displayOn = ini.ReadBool(kDisplaySection, kDisplayOnKey, defaults.displayOn);
    s.alphaBlend = ini.ReadBool(kDisplaySection, kAlphaKey, defaults.alphaBlend);
    // The opacity scroll bar keeps its position within its range.
    s.alphaBlendValue = std::clamp(
        ini.ReadInteger(kDisplaySection, kAlphaValueKey, defaults.alphaBlendValue), 0, 255);
    s.top = ini.ReadInteger(kDisplaySection, kTopKey, defaults.top);
    s.left = ini.ReadInteger(kDisplaySection, kLeftKey, defaults.left);
    s.fixed = ini.ReadBool(kDisplaySection, kFixedKey, defaults.fixed);
    s.alwaysOnTop = ini.ReadBool(kDisplaySection, kOnTopKey, defaults.alwaysOnTop);
    s.lookupService = ini.ReadString(kInternetSection, kLookupServiceKey, "");
    if (s.lookupService.empty()) {
        s.lookupService = defaults.lookupService; // no address can be sent to
    }
    s.lookupFormat = ParseLookupFormat(ini.ReadString(kInternetSection, kLookupFormatKey, ""))
                         .value_or(defaults.lookupFormat);
    s.versionService = ini.ReadString(kInternetSection, kVersionServiceKey, "");
    s.nightTimes = ini.ReadBool(kDisplaySection, kNightTimesKey, defaults.nightTimes);
    // A rule this program does not know is read as none: the times then say
    // plainly where they are not reached instead of following a guess.
    s.rules.highLatitude =
        ParseHighLatitudeRule(ini.ReadString(kComputationSection, kHighLatitudeKey, ""))
            .value_or(defaults.rules.highLatitude);
    s.rules.polar = ParsePolarRule(ini.ReadString(kComputationSection, kPolarKey, ""))
                        .value_or(defaults.rules.polar);
    s.nightBasis = ParseNightBasis(ini.ReadString(kComputationSection, kNightBasisKey, ""))
                       .value_or(defaults.nightBasis);
    return s;
}

void SettingsToIni(const IniSettings& s, IniFile& ini) {
    ini.WriteString(kComSection, kPortKey, s.comPort);
    ini.WriteInteger(kComSection, kBaudKey, s.baudRateIndex);
    ini.WriteBool(kDisplaySection, kDisplayOnKey, s.displayOn);
    ini.WriteBool(kDisplaySection, kAlphaKey, s.alphaBlend);
    ini.WriteInteger(kDisplaySection, kAlphaValueKey, s.alphaBlendValue);
    ini.WriteInteger(kDisplaySection, kTopKey, s.top);
    ini.WriteInteger(kDisplaySection, kLeftKey, s.left);
    ini.WriteBool(kDisplaySection, kFixedKey, s.fixed);
    ini.WriteBool(kDisplaySection, kOnTopKey, s.alwaysOnTop);
    ini.WriteString(kInternetSection, kLookupServiceKey, s.lookupService);
    ini.WriteString(kInternetSection, kLookupFormatKey, LookupFormatName(s.lookupFormat));
    ini.WriteString(kInternetSection, kVersionServiceKey, s.versionService);
    const IniSettings defaults;
    WriteIfChosen(ini, kDisplaySection, kNightTimesKey, s.nightTimes ? "1" : "0",
                  s.nightTimes == defaults.nightTimes);
    WriteIfChosen(ini, kComputationSection, kHighLatitudeKey, RuleName(s.rules.highLatitude),
                  s.rules.highLatitude == defaults.rules.highLatitude);
    WriteIfChosen(ini, kComputationSection, kPolarKey, RuleName(s.rules.polar),
                  s.rules.polar == defaults.rules.polar);
    WriteIfChosen(ini, kComputationSection, kNightBasisKey, NightBasisName(s.nightBasis),
                  s.nightBasis == defaults.nightBasis);
}

IniSettings LoadIniSettings(const std::string& path) {
    IniFile ini(path);
    ini.Load(); // absent or unreadable: every value takes its default
    return SettingsFromIni(ini);
}

bool SaveIniSettings(const std::string& path, const IniSettings& settings, std::string* error) {
    IniFile ini(path);
    // Whatever else the file holds is kept; a file that cannot be read may
    // hold entries of the user's, so it is not replaced by ours alone.
    std::string why;
    if (!ini.Load(&why)) {
        if (error != nullptr) {
            *error = "cannot read " + path + " (" + why + ")";
        }
        return false;
    }
    SettingsToIni(settings, ini);
    return ini.Save(error);
}

} // namespace duskwheel
