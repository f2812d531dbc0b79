#pragma once
// A convention as the day's computation reads it: the twilight and horizon
// angles, the Asr shadow, the special rules and the minutes added to each
// prayer; and the prayer index every table of six times uses.

#include <array>
#include <cstdint>
#include <string>

namespace duskwheel {

// Index into every array of six prayer times and into time2add4salat.
enum Prayer : int { Fajr = 0, Chourouk = 1, Zuhr = 2, Asr = 3, Maghrib = 4, Isha = 5 };
inline constexpr int kPrayerCount = 6;

struct DuskwheelConfigStruct {
    std::array<double, kPrayerCount> time2add4salat{}; // minutes added to each computed instant
    bool AsrShafi = false;                             // shadow factor 1 (Shafi) or 2 (Hanafi)
    bool Isha_is_Maghrib = false; // Isha = Maghrib + Isha_is_Maghrib_plus minutes
    bool ZuhrFixe = false;        // Zuhr is ZuhrFixeHour, no offset
    double FajrTwilightAngle = 0; // degrees below the horizon
    double IshaTwilightAngle = 0;
    double Sunrise_setAngle = 0;
    std::int32_t Isha_is_Maghrib_plus = 0; // minutes
    double ZuhrFixeHour = 0;               // decimal hours of local clock time
    std::string Name;

    bool operator==(const DuskwheelConfigStruct&) const = default;
};

} // namespace duskwheel
