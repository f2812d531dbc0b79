#include "config/atomic_file.h"
#include "config/ini_settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace duskwheel {
namespace {

IniSettings FromText(const std::string& text) {
    IniFile ini;
    ini.Parse(text);
    return SettingsFromIni(ini);
}

TEST(IniSettings, WithoutAFileEveryValueTakesItsDefault) {
    test::TempDir dir;
    const IniSettings s = LoadIniSettings(dir.File("Duskwheel.ini"));
    EXPECT_EQ(s.comPort, "COM46");
    EXPECT_EQ(s.baudRateIndex, 10);
    EXPECT_EQ(kBaudRates[static_cast<std::size_t>(s.baudRateIndex)], 38400);
    EXPECT_FALSE(s.displayOn);
    EXPECT_FALSE(s.alphaBlend);
    EXPECT_EQ(s.alphaBlendValue, 200);
    EXPECT_EQ(s.top, 200);
    EXPECT_EQ(s.left, 500);
    EXPECT_FALSE(s.fixed);
    EXPECT_FALSE(s.alwaysOnTop);
    EXPECT_EQ(s.lookupService, "https://nominatim.openstreetmap.org/");
    EXPECT_EQ(s.lookupFormat, LookupFormat::Nominatim);
    EXPECT_EQ(s.versionService, "");
    EXPECT_EQ(s, IniSettings{});
    EXPECT_TRUE(dir.Names().empty()); // reading creates nothing
}

TEST(IniSettings, EveryKeyIsRead) {
    const IniSettings s = FromText("[COM GPS]\r\nPort COM=COM3\r\nBaud Rate=13\r\n"
                                   "[Display]\r\nDisplay On=1\r\nAlpha Blend=1\r\n"
                                   "Alpha Blend Value=120\r\nWindow position Top=150\r\n"
                                   "Window position Left=210\r\nFixed=1\r\nAlways On Top=1\r\n"
                                   "[Internet]\r\nLookup Service=http://127.0.0.1:8080/geo/\r\n"
                                   "Lookup Format=line\r\n"
                                   "Version Service=https://example.org/duskwheel/\r\n");
    IniSettings expected;
    expected.comPort = "COM3";
    expected.baudRateIndex = 13;
    expected.displayOn = true;
    expected.alphaBlend = true;
    expected.alphaBlendValue = 120;
    expected.top = 150;
    expected.left = 210;
    expected.fixed = true;
    expected.alwaysOnTop = true;
    expected.lookupService = "http://127.0.0.1:8080/geo/";
    expected.lookupFormat = LookupFormat::Line;
    expected.versionService = "https://example.org/duskwheel/";
    EXPECT_EQ(s, expected);
}

TEST(IniSettings, OutOfRangeAndUnreadableValues) {
    struct Case {
        const char* text;
        IniSettings expected;
    };
    const auto with = [](auto change) {
        IniSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        // The opacity is kept within the scroll bar's range.
        {"[Display]\nAlpha Blend Value=300\n",
         with([](IniSettings& s) { s.alphaBlendValue = 255; })},
        {"[Display]\nAlpha Blend Value=-4\n", with([](IniSettings& s) { s.alphaBlendValue = 0; })},
        // No such speed in the table.
        {"[COM GPS]\nBaud Rate=16\n", IniSettings{}},
        {"[COM GPS]\nBaud Rate=-1\n", IniSettings{}},
        {"[COM GPS]\nBaud Rate=0\n", with([](IniSettings& s) { s.baudRateIndex = 0; })},
        // Any integer other than 0 is true.
        {"[Display]\nFixed=-7\nDisplay On=0\n", with([](IniSettings& s) { s.fixed = true; })},
        // What does not parse takes the default.
        {"[COM GPS]\nBaud Rate=fast\n[Display]\nDisplay On=yes\nAlpha Blend=1x\n"
         "Alpha Blend Value=half\nWindow position Top=\nWindow position Left=1e3\n"
         "Fixed=true\nAlways On Top=-\n",
         IniSettings{}},
        // Keys in another section, or names as Windows compares them.
        {"[Other]\nFixed=1\n[display]\nalways on top=1\n",
         with([](IniSettings& s) { s.alwaysOnTop = true; })},
        {"[COM GPS]\nPort COM=/dev/ttyUSB0\n",
         with([](IniSettings& s) { s.comPort = "/dev/ttyUSB0"; })},
        // An empty service cannot be asked: the default one is; an unknown
        // format is the default one.
        {"[Internet]\nLookup Service=\nLookup Format=json\nVersion Service=\n", IniSettings{}},
        {"[internet]\nlookup format= LINE \n",
         with([](IniSettings& s) { s.lookupFormat = LookupFormat::Line; })},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromText(c.text), c.expected) << c.text;
    }
}

// A new file: every key in order, CR LF line breaks, the sections apart.
TEST(IniSettings, ANewFileHoldsEveryKeyInOrder) {
    test::TempDir dir;
    IniSettings s;
    s.displayOn = true;
    s.alphaBlend = true;
    s.alphaBlendValue = 175;
    s.top = 123;
    s.left = 321;
    s.fixed = true;
    ASSERT_TRUE(SaveIniSettings(dir.File("Duskwheel.ini"), s));
    EXPECT_EQ(dir.Read("Duskwheel.ini"), "[COM GPS]\r\n"
                                         "Port COM=COM46\r\n"
                                         "Baud Rate=10\r\n"
                                         "\r\n"
                                         "[Display]\r\n"
                                         "Display On=1\r\n"
                                         "Alpha Blend=1\r\n"
                                         "Alpha Blend Value=175\r\n"
                                         "Window position Top=123\r\n"
                                         "Window position Left=321\r\n"
                                         "Fixed=1\r\n"
                                         "Always On Top=0\r\n"
                                         "\r\n"
                                         "[Internet]\r\n"
                                         "Lookup Service=https://nominatim.openstreetmap.org/\r\n"
                                         "Lookup Format=osm\r\n"
                                         "Version Service=\r\n");
}

// The computation rules and the night-times switch came after the file's
// first keys: a user who never chose them keeps a file without them, one who
// did finds them under [Computation] (and "Night Times" under [Display]).
TEST(IniSettings, RulesAreWrittenOnceChosenAndReadBack) {
    test::TempDir dir;
    const std::string path = dir.File("Duskwheel.ini");
    IniSettings s;
    s.rules = {HighLatitudeRule::OneSeventh, PolarRule::NearestLatitude};
    s.nightTimes = true;
    ASSERT_TRUE(SaveIniSettings(path, s));
    const std::string bytes = dir.Read("Duskwheel.ini");
    EXPECT_NE(bytes.find("Always On Top=0\r\nNight Times=1\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("[Computation]\r\n"
                         "High Latitude Rule=one seventh\r\n"
                         "Polar Rule=nearest latitude\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_EQ(bytes.find("Night Basis"), std::string::npos) << bytes; // still the default
    EXPECT_EQ(LoadIniSettings(path), s);

    // Back to none: the keys the file has say so, rather than vanish.
    s.rules = {};
    s.nightTimes = false;
    s.nightBasis = NightBasis::SunsetToSunrise;
    ASSERT_TRUE(SaveIniSettings(path, s));
    const std::string again = dir.Read("Duskwheel.ini");
    EXPECT_NE(again.find("High Latitude Rule=none\r\n"), std::string::npos) << again;
    EXPECT_NE(again.find("Polar Rule=none\r\n"), std::string::npos) << again;
    EXPECT_NE(again.find("Night Times=0\r\n"), std::string::npos) << again;
    EXPECT_NE(again.find("Night Basis=sunset to sunrise\r\n"), std::string::npos) << again;
    EXPECT_EQ(LoadIniSettings(path), s);
}

TEST(IniSettings, RuleWordsAreReadAsTypedOrAsNone) {
    struct Case {
        const char* text;
        DayRules rules;
        NightBasis basis;
    };
    const Case cases[] = {
        {"", {}, NightBasis::MaghribToFajr},
        {"[Computation]\nHigh Latitude Rule=Middle of the Night\nPolar Rule= nearest day \n",
         {HighLatitudeRule::MiddleOfTheNight, PolarRule::NearestDay},
         NightBasis::MaghribToFajr},
        {"[Computation]\nHigh Latitude Rule=recommended\nNight Basis=SUNSET TO SUNRISE\n",
         {HighLatitudeRule::Recommended, PolarRule::None},
         NightBasis::SunsetToSunrise},
        // Words this program does not know: no rule rather than a guess.
        {"[Computation]\nHigh Latitude Rule=seventh\nPolar Rule=aqrab balad\nNight Basis=x\n",
         {},
         NightBasis::MaghribToFajr},
        {"[Computation]\nHigh Latitude Rule=twilight angle\n",
         {HighLatitudeRule::TwilightAngle, PolarRule::None},
         NightBasis::MaghribToFajr},
    };
    for (const Case& c : cases) {
        const IniSettings s = FromText(c.text);
        EXPECT_EQ(s.rules, c.rules) << c.text;
        EXPECT_EQ(s.nightBasis, c.basis) << c.text;
    }
}

TEST(IniSettings, WhatIsSavedIsLoadedBack) {
    test::TempDir dir;
    IniSettings s;
    s.comPort = "COM7";
    s.baudRateIndex = 7;
    s.displayOn = true;
    s.alphaBlendValue = 0;
    s.top = -20; // a screen left of or above the primary one
    s.left = -1280;
    s.alwaysOnTop = true;
    s.lookupService = "http://localhost:8000/";
    s.lookupFormat = LookupFormat::Line;
    s.versionService = "https://example.org/";
    const std::string path = dir.File("Duskwheel.ini");
    ASSERT_TRUE(SaveIniSettings(path, s));
    EXPECT_EQ(LoadIniSettings(path), s);
    // Saving the same values again leaves the same bytes.
    const std::string bytes = dir.Read("Duskwheel.ini");
    ASSERT_TRUE(SaveIniSettings(path, LoadIniSettings(path)));
    EXPECT_EQ(dir.Read("Duskwheel.ini"), bytes);
}

// Comments, other sections and keys, their order and the file's own line
// breaks stay; the program's keys change in place.
TEST(IniSettings, SavingKeepsWhatElseTheFileHolds) {
    test::TempDir dir;
    dir.Write("Duskwheel.ini", "; my notes\n"
                               "[Display]\n"
                               "Fixed=1\n"
                               "Zoom=2\n"
                               "\n"
                               "[Colours]\n"
                               "Background=navy\n"
                               "[COM GPS]\n"
                               "Port COM=COM12\n"
                               "Baud Rate=4\n");
    const std::string path = dir.File("Duskwheel.ini");
    IniSettings s = LoadIniSettings(path);
    EXPECT_EQ(s.comPort, "COM12");
    EXPECT_EQ(s.baudRateIndex, 4);
    EXPECT_TRUE(s.fixed);
    s.fixed = false;
    ASSERT_TRUE(SaveIniSettings(path, s));
    EXPECT_EQ(dir.Read("Duskwheel.ini"), "; my notes\n"
                                         "[Display]\n"
                                         "Fixed=0\n"
                                         "Zoom=2\n"
                                         "Display On=0\n"
                                         "Alpha Blend=0\n"
                                         "Alpha Blend Value=200\n"
                                         "Window position Top=200\n"
                                         "Window position Left=500\n"
                                         "Always On Top=0\n"
                                         "\n"
                                         "[Colours]\n"
                                         "Background=navy\n"
                                         "[COM GPS]\n"
                                         "Port COM=COM12\n"
                                         "Baud Rate=4\n"
                                         "\n"
                                         "[Internet]\n"
                                         "Lookup Service=https://nominatim.openstreetmap.org/\n"
                                         "Lookup Format=osm\n"
                                         "Version Service=\n");
}

TEST(IniSettings, AFailedSaveKeepsThePreviousFile) {
    test::TempDir dir;
    dir.Write("Duskwheel.ini", "[Display]\r\nFixed=1\r\n");
    // The disk is full: a file-size limit of a few bytes stands in for it.
    const std::string path = dir.File("Duskwheel.ini");
    EXPECT_EQ(test::InChild([&path] {
                  test::LimitFileSize(8);
                  std::string why;
                  return !SaveIniSettings(path, IniSettings{}, &why) && !why.empty() ? 0 : 1;
              }),
              0);
    EXPECT_EQ(dir.Read("Duskwheel.ini"), "[Display]\r\nFixed=1\r\n");
    EXPECT_EQ(dir.Names().size(), 1u); // no temporary file left beside it
}

// A file that exists but cannot be read may hold the user's own entries:
// writing only ours in its place would lose them.
TEST(IniSettings, AnUnreadableFileIsNotReplaced) {
    test::TempDir dir;
    const std::string path = dir.File("Duskwheel.ini");
    const std::string start = "[Other program]\r\nKept=1\r\n";
    dir.Write("Duskwheel.ini", start);
    // Too large to be a settings file (sparse: no 16 MB written for real).
    std::filesystem::resize_file(path, kMaxReadBytes + 1);
    std::string why;
    EXPECT_FALSE(SaveIniSettings(path, IniSettings{}, &why));
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
    EXPECT_EQ(std::filesystem::file_size(path), kMaxReadBytes + 1);
    EXPECT_EQ(dir.Read("Duskwheel.ini").substr(0, start.size()), start);
    EXPECT_EQ(dir.Names().size(), 1u);
}

} // namespace
} // namespace duskwheel
