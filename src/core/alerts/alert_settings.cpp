/*
 * Reads and writes the alert settings in the INI section "Alerts", one group of keys per prayer,
 * and turns a reminder list between its text and its numbers. Reading starts from the defaults of
 * AlertSettings and goes key by key, so a value that is missing or not understood leaves only that
 * field at its default. Writing uses the same key names and sound words that reading looks for.
 */
#include "alerts/alert_settings.h"

#include "config/ini_file.h"
#include "state/names.h"
#include "text/ascii.h"

#include <algorithm>
#include <functional>

namespace duskwheel {

namespace {

constexpr std::string_view kSection = "Alerts";

// The key is the prayer's name from names::kPrayers, a blank, then the suffix; p must be a valid
// index into that table.
std::string Key(Prayer p, std::string_view what) {
    return std::string(names::kPrayers[static_cast<std::size_t>(p)]) + " " + std::string(what);
}

// Only blanks and tabs are trimmed, at both ends.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

ReminderParse ParseReminderList(std::string_view text) {
    ReminderParse result;
    // Blank text is an accepted empty list: no reminders and no problem.
    if (Trim(text).empty()) {
        return result;
    }
    std::size_t start = 0;
    // The loop runs while start <= size, so the piece after the last comma is read too. find's
    // npos is clamped to the size, and start then passes the size and the loop ends. A trailing
    // comma or ",," gives an empty word, which refuses the whole list.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view word = Trim(text.substr(start, comma - start));
        start = comma + 1;
        if (word.empty()) {
            result.problem = "a number is missing in the list";
            break;
        }
        // At most six digits keeps stoi within int. A sign, an inner blank or a decimal point
        // fails here.
        const bool digits = word.size() <= 6 && std::all_of(word.begin(), word.end(), [](char c) {
                                return c >= '0' && c <= '9';
                            });
        if (!digits) {
            result.problem = "'" + std::string(word) + "' is not a number of minutes";
            break;
        }
        const int minutes = std::stoi(std::string(word));
        if (minutes < 1 || minutes > kMaxReminderMinutes) {
            result.problem = "a reminder is 1 to " + std::to_string(kMaxReminderMinutes) +
                             " minutes before the time, not " + std::string(word);
            break;
        }
        result.minutes.push_back(minutes);
    }
    // A refused list returns no numbers, so a caller never gets part of a list.
    if (!result.problem.empty()) {
        result.minutes.clear();
        return result;
    }
    // The list is sorted largest first and then equal neighbours are dropped: "5, 15, 5" gives 15,
    // 5.
    std::sort(result.minutes.begin(), result.minutes.end(), std::greater<>());
    result.minutes.erase(std::unique(result.minutes.begin(), result.minutes.end()),
                         result.minutes.end());
    // The limit counts distinct numbers after merging, so "5, 5, 5, 5, 5, 5" is accepted as one
    // reminder.
    if (result.minutes.size() > static_cast<std::size_t>(kMaxReminders)) {
        result.problem = "at most " + std::to_string(kMaxReminders) + " reminders per prayer";
        result.minutes.clear();
    }
    return result;
}

// Joins the numbers with ", " in the order given, which is the form ParseReminderList reads back.
std::string ReminderListText(const std::vector<int>& minutes) {
    std::string text;
    for (const int m : minutes) {
        text += (text.empty() ? "" : ", ") + std::to_string(m);
    }
    return text;
}

// None, and any value outside the three kinds, both give "none".
std::string_view AlertSoundWord(AlertSoundKind kind) {
    switch (kind) {
    case AlertSoundKind::DefaultChime:
        return "chime";
    case AlertSoundKind::File:
        return "file";
    case AlertSoundKind::None:
        break;
    }
    return "none";
}

AlertSettings AlertSettingsFromIni(const IniFile& ini) {
    AlertSettings settings;
    for (int i = 0; i < kPrayerCount; ++i) {
        const Prayer p = static_cast<Prayer>(i);
        PrayerAlert& alert = settings.prayers[static_cast<std::size_t>(i)];
        // Each read passes the field's current value as its default. An absent key therefore keeps
        // the AlertSettings default: index 1 does not notify, the others do.
        alert.notify = ini.ReadBool(kSection, Key(p, "Notify"), alert.notify);
        const std::string word = AsciiLower(ini.ReadString(kSection, Key(p, "Sound"), ""));
        const std::string path = ini.ReadString(kSection, Key(p, "Sound File"), "");
        // The word is compared after lower-casing. A word that matches none of the three leaves
        // the kind at its default, None.
        for (const AlertSoundKind kind :
             {AlertSoundKind::None, AlertSoundKind::DefaultChime, AlertSoundKind::File}) {
            if (word == AlertSoundWord(kind)) {
                alert.sound.kind = kind;
            }
        }
        // The path is stored whatever the kind, and AlertSettingsToIni writes it back.
        alert.sound.path = path;
        if (alert.sound.kind == AlertSoundKind::File && path.empty()) {
            // A file sound without a file would play nothing and say nothing.
            alert.sound.kind = AlertSoundKind::DefaultChime;
        }
        const ReminderParse reminders =
            ParseReminderList(ini.ReadString(kSection, Key(p, "Reminders"), ""));
        // A list with a problem is ignored as a whole, and the prayer keeps its default of no
        // reminders.
        if (reminders.problem.empty()) {
            alert.reminders = reminders.minutes;
        }
    }
    const std::int32_t volume = ini.ReadInteger(kSection, "Volume", kDefaultAlertVolume);
    // A volume outside 0..100 falls back to 80 rather than being clamped; writing clamps instead.
    settings.volume = volume >= 0 && volume <= 100 ? volume : kDefaultAlertVolume;
    settings.countdownOnDisplay =
        ini.ReadBool(kSection, "Countdown On Display", settings.countdownOnDisplay);
    return settings;
}

void AlertSettingsToIni(const AlertSettings& settings, IniFile& ini) {
    for (int i = 0; i < kPrayerCount; ++i) {
        const Prayer p = static_cast<Prayer>(i);
        const PrayerAlert& alert = settings.prayers[static_cast<std::size_t>(i)];
        ini.WriteBool(kSection, Key(p, "Notify"), alert.notify);
        ini.WriteString(kSection, Key(p, "Sound"), AlertSoundWord(alert.sound.kind));
        ini.WriteString(kSection, Key(p, "Sound File"), alert.sound.path);
        ini.WriteString(kSection, Key(p, "Reminders"), ReminderListText(alert.reminders));
    }
    // The value is clamped, so the file holds 0..100 even if the settings do not.
    ini.WriteInteger(kSection, "Volume", std::clamp(settings.volume, 0, 100));
    ini.WriteBool(kSection, "Countdown On Display", settings.countdownOnDisplay);
}

} // namespace duskwheel
