#pragma once
// The program's two daylight-saving rules, whole days only: 1 Sunday (the
// last Sunday of March to the day before the last Sunday of October), 2
// Friday (the last Friday of April to the day before the last Friday of
// September); 0 is none. Zones are in hours.

namespace duskwheel {

// Whether the rule has daylight saving active on the date. The zone names
// the civil date the weekdays are counted in; it may have a fraction.
bool IsDstActive(int year, int month, int day, int rule, double timeZone);
// The zone in force on a whole date: the standard zone, plus one hour while
// the rule has daylight saving active.
int ZoneOnDate(int year, int month, int day, int timeZone, int rule);
// The same rule for a zone in hours that may have a fraction.
double ZoneHoursOnDate(int year, int month, int day, double timeZone, int rule);

} // namespace duskwheel
