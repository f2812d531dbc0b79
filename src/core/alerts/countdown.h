#pragma once
// The next prayer and the time left until it, and the prayer whose time it
// is now, from the instants of the days around now (PrayerInstantsAround).

#include "calendar/icalendar.h"

#include <optional>
#include <span>
#include <string>

namespace duskwheel {

struct NextPrayer {
    PrayerEvent time;      // the coming time (sunrise included: it ends Fajr's time)
    long long minutesLeft; // whole minutes, rounded up: the clock's minutes to go
};

// The first time after `now`, or nothing when the instants hold none.
std::optional<NextPrayer> NextPrayerAfter(std::span<const PrayerEvent> instants, UnixSeconds now);

// "Asr in 1 h 04 min", "Fajr in 7 min".
std::string CountdownText(const NextPrayer& next);

struct CurrentPrayer {
    Prayer prayer = Fajr;
    CivilDate date{}; // the day whose time began it (Isha's of yesterday after midnight)
    UnixSeconds since = 0;
};

// The prayer whose time it is: the last time begun at or before `now`. Fajr's
// time ends at sunrise, and from sunrise to Zuhr it is no prayer's; Isha's
// runs until the next Fajr. Nothing when no time has begun in the instants.
std::optional<CurrentPrayer> CurrentPrayerAt(std::span<const PrayerEvent> instants,
                                             UnixSeconds now);

} // namespace duskwheel
