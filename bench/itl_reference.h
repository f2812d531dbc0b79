#pragma once
// The ITL C library (Arabeyes' libitl) as the yardstick of the day engine's
// speed: the same places and days, its own types kept inside its unit.

#include <cstddef>

namespace duskwheel::bench {

struct ItlPlace {
    double latitude;  // degrees, north positive
    double longitude; // degrees, east positive
    double timeZone;  // hours
};

// The six times of every day of `year` at each place with ITL, Fajr 18 and
// Isha 17 degrees, Shafi Asr, no rounding and no high-latitude rule: the work
// the day engine does for the same convention. Returns a sum of the minutes so
// that nothing can be optimised away.
long long ItlYearOfPlaces(const ItlPlace* places, std::size_t count, int year);

} // namespace duskwheel::bench
