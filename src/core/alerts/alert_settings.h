#pragma once
// What the user asked to be told of, and how: per prayer whether it alerts at
// all, the sound played at its time and the reminders before it; one volume;
// whether the detached display counts down. Kept in Duskwheel.ini, section
// "Alerts". New users are alerted of the five prayers, silently: a sound is
// something they choose.

#include "astro/convention.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace duskwheel {

class IniFile;

enum class AlertSoundKind { None, DefaultChime, File };

struct AlertSound {
    AlertSoundKind kind = AlertSoundKind::None;
    std::string path; // UTF-8; used when kind is File

    bool operator==(const AlertSound&) const = default;
};

struct PrayerAlert {
    bool notify = true;         // off: no notice, reminder or sound for this prayer
    AlertSound sound;           // at the prayer's time; Fajr's is its own choice
    std::vector<int> reminders; // minutes before the time, largest first, each once

    bool operator==(const PrayerAlert&) const = default;
};

inline constexpr int kMaxReminderMinutes = 720; // twelve hours
inline constexpr int kMaxReminders = 5;
inline constexpr int kDefaultAlertVolume = 80;

struct AlertSettings {
    // Indexed by Prayer. Sunrise is no prayer: it alerts only on request.
    std::array<PrayerAlert, kPrayerCount> prayers{PrayerAlert{}, PrayerAlert{false, {}, {}},
                                                  PrayerAlert{}, PrayerAlert{},
                                                  PrayerAlert{}, PrayerAlert{}};
    int volume = kDefaultAlertVolume; // 0..100
    bool countdownOnDisplay = false;  // the detached display shows the time left

    bool operator==(const AlertSettings&) const = default;
};

struct ReminderParse {
    std::vector<int> minutes; // largest first, each once
    std::string problem;      // empty when the text was accepted
};

// "15, 5" (blanks and an empty text allowed, a number given twice counted
// once). Refused with a reason: anything not a whole number, 0, a number
// above kMaxReminderMinutes, more than kMaxReminders numbers.
ReminderParse ParseReminderList(std::string_view text);
// "15, 5"; "" for none.
std::string ReminderListText(const std::vector<int>& minutes);

// "none", "chime", "file": the words kept in the INI file.
std::string_view AlertSoundWord(AlertSoundKind kind);

// The settings the file holds; a key missing or unreadable keeps its default,
// so a hand-edited mistake costs that one setting only.
AlertSettings AlertSettingsFromIni(const IniFile& ini);
// Writes every key of the section; other sections and keys stay as they are.
void AlertSettingsToIni(const AlertSettings& settings, IniFile& ini);

} // namespace duskwheel
