/*
 * Tests reading and writing the alert settings in the INI file: the defaults from an empty file,
 * the reminder-list parser and its messages, a write and read back that keeps unrelated content,
 * and a file whose faulty values cost only those settings.
 */
#include "alerts/alert_settings.h"
#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duskwheel {
namespace {

TEST(AlertSettings, NewUsersAreAlertedOfTheFivePrayersSilently) {
    const AlertSettings s = AlertSettingsFromIni(IniFile{});
    for (int p = 0; p < kPrayerCount; ++p) {
        // Only Chourouk starts with notification off; no prayer starts with a sound or reminders.
        EXPECT_EQ(s.prayers[static_cast<std::size_t>(p)].notify, p != Chourouk) << p;
        EXPECT_EQ(s.prayers[static_cast<std::size_t>(p)].sound.kind, AlertSoundKind::None);
        EXPECT_TRUE(s.prayers[static_cast<std::size_t>(p)].reminders.empty());
    }
    // An empty file reads exactly as a default-constructed AlertSettings.
    EXPECT_EQ(s, AlertSettings{});
}

TEST(AlertSettings, ReminderLists) {
    struct Case {
        const char* text;
        std::vector<int> minutes;
        const char* problemMentions; // nullptr when accepted
    };
    // Accepted lists come back largest first, without duplicates. Each value must be from 1 to
    // 720, there may be at most five, and a refused piece is quoted in the message.
    const Case cases[] = {
        {"15, 5", {15, 5}, nullptr},
        {"5,15", {15, 5}, nullptr},
        {" 10 ", {10}, nullptr},
        {"", {}, nullptr},
        {"   ", {}, nullptr},
        {"5, 5", {5}, nullptr},
        {"720, 1", {720, 1}, nullptr},
        {"1,2,3,4,5", {5, 4, 3, 2, 1}, nullptr},
        {"1,2,3,4,5,6", {}, "at most 5"},
        {"15,,5", {}, "missing"},
        {"15,", {}, "missing"},
        {"soon", {}, "'soon'"},
        {"5 min", {}, "'5 min'"},
        {"-5", {}, "'-5'"},
        {"0", {}, "not 0"},
        {"721", {}, "not 721"},
        {"99999999999", {}, "'99999999999'"},
    };
    for (const Case& c : cases) {
        const ReminderParse r = ParseReminderList(c.text);
        EXPECT_EQ(r.minutes, c.minutes) << c.text;
        if (c.problemMentions == nullptr) {
            EXPECT_EQ(r.problem, "") << c.text;
            // Any accepted list, written back by ReminderListText, reads as the same minutes.
            EXPECT_EQ(ParseReminderList(ReminderListText(r.minutes)).minutes, r.minutes);
        } else {
            EXPECT_NE(r.problem.find(c.problemMentions), std::string::npos)
                << c.text << ": " << r.problem;
        }
    }
    EXPECT_EQ(ReminderListText({15, 5}), "15, 5");
    EXPECT_EQ(ReminderListText({}), "");
}

TEST(AlertSettings, RoundTripKeepsTheRestOfTheFile) {
    AlertSettings s;
    // A UTF-8 path with spaces here, and a name with quotes and outer spaces below, must both
    // survive the file unchanged.
    s.prayers[Fajr].sound = {AlertSoundKind::File, "/home/s\xC3\xA9verine/adhan fajr.ogg"};
    s.prayers[Fajr].reminders = {30};
    s.prayers[Chourouk].notify = true;
    s.prayers[Asr].notify = false;
    s.prayers[Zuhr].sound = {AlertSoundKind::File, " \"quoted\" adhan.mp3 "};
    s.prayers[Maghrib].sound = {AlertSoundKind::DefaultChime, ""};
    s.prayers[Isha].reminders = {15, 5};
    s.volume = 35;
    s.countdownOnDisplay = true;

    IniFile ini;
    // CRLF lines, a comment before any section, another section and an unknown key in [Alerts];
    // writing the settings must keep all of them.
    ini.Parse("; kept\r\n[Options]\r\nLanguage=1\r\n[Alerts]\r\nSomething Else=7\r\n");
    AlertSettingsToIni(s, ini);
    IniFile back;
    back.Parse(ini.ToBytes());
    EXPECT_EQ(AlertSettingsFromIni(back), s);
    EXPECT_EQ(back.ReadString("Options", "Language", ""), "1");
    EXPECT_EQ(back.ReadString("Alerts", "Something Else", ""), "7");
    EXPECT_EQ(back.ReadString("Alerts", "Isha Reminders", ""), "15, 5");
    // rfind with position 0 tests for a prefix: the file still opens with the comment.
    EXPECT_EQ(back.ToBytes().rfind("; kept\r\n", 0), 0u);
}

TEST(AlertSettings, AMistakeInTheFileCostsThatSettingOnly) {
    IniFile ini;
    // Each value's trailing comment names what reading must fall back to.
    ini.Parse("[Alerts]\n"
              "Fajr Sound=file\n"       // no file: the chime, not silence
              "Zuhr Sound=trumpet\n"    // unknown: none
              "Asr Reminders=soon, 5\n" // refused: none
              "Asr Notify=maybe\n"      // unreadable: the default
              "Maghrib Reminders=10\n"  // fine
              "Isha Sound=CHIME\n"      // any case
              "Volume=250\n"            // out of range: the default
              "Countdown On Display=1\n");
    const AlertSettings s = AlertSettingsFromIni(ini);
    EXPECT_EQ(s.prayers[Fajr].sound.kind, AlertSoundKind::DefaultChime);
    EXPECT_EQ(s.prayers[Zuhr].sound.kind, AlertSoundKind::None);
    EXPECT_TRUE(s.prayers[Asr].reminders.empty());
    EXPECT_TRUE(s.prayers[Asr].notify);
    EXPECT_EQ(s.prayers[Maghrib].reminders, std::vector<int>{10});
    EXPECT_EQ(s.prayers[Isha].sound.kind, AlertSoundKind::DefaultChime);
    EXPECT_EQ(s.volume, kDefaultAlertVolume);
    EXPECT_TRUE(s.countdownOnDisplay);
}

} // namespace
} // namespace duskwheel
