/*
 * Runs libitl over every day of a year at each given place and returns a sum built from the
 * minutes of the first and sixth of its six times per day. The method is fixed once, before the
 * loop, to the Muslim World League angles with Shafi Asr. Rounding, the extreme-latitude rule and
 * the offset are turned off so that the work matches the engine's convention.
 */
#include "itl_reference.h"

#include <itl/prayer.h>

namespace duskwheel::bench {

namespace {

int DaysIn(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2008 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Expects month in 1 to 12; only February changes with the year.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

long long ItlYearOfPlaces(const ItlPlace* places, std::size_t count, int year) {
    Method method;
    getMethod(5, &method); // Muslim World League: Fajr 18, Isha 17
    method.mathhab = 1;    // Shafi
    method.round = 0;
    method.extreme = 0;
    method.offset = 0;
    long long sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Location loc{};
        loc.degreeLat = places[i].latitude;
        loc.degreeLong = places[i].longitude;
        loc.gmtDiff = places[i].timeZone;
        loc.dst = 0;
        loc.seaLevel = 0;
        loc.pressure = 1010;
        loc.temperature = 10;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysIn(month, year); ++day) {
                Date date{day, month, year};
                Prayer times[6];
                getPrayerTimes(&loc, &method, &date, times);
                // Each day's minutes join the returned sum, so every getPrayerTimes result is used
                // and no call can be removed.
                sum += times[0].minute + times[5].minute;
            }
        }
    }
    return sum;
}

} // namespace duskwheel::bench
