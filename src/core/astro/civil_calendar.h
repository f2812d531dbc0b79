#pragma once
// The civil calendar as the program uses it: dates, their neighbours and
// weekdays, and the range of dates the solar model holds for.

namespace duskwheel {

struct CivilDate {
    int year, month, day;
};

// The dates the calendar arithmetic of JulianDay holds for (its fixed
// Gregorian correction is that of 1900-2099); pickers and commands keep to them.
inline constexpr CivilDate kFirstModelDate{1900, 3, 1};
inline constexpr CivilDate kLastModelDate{2100, 2, 28};

// No century rule: valid together with JulianDay for the model's range.
int DaysInMonth(int month, int year);

// Weekday of a proleptic Gregorian civil date, 0 = Monday ... 6 = Sunday.
int WeekdayOfDate(int year, int month, int day);

// The civil dates before and after the given one, across month and year ends.
CivilDate PreviousDay(int year, int month, int day);
CivilDate NextDay(int year, int month, int day);

// Whether the date exists in the proleptic Gregorian calendar (29 February in
// leap years only, with the century rule), whatever the model's range.
bool IsCalendarDate(int year, int month, int day);

// Whether the date exists and lies within the model's range.
bool IsModelDate(int year, int month, int day);

// Whether the model covers every day of the month (1900-03 .. 2100-01) or of
// the year (1901 .. 2099): the months and years a calendar page is written
// for. Its month lengths know no century rule (2100 gets a 29 February), so
// February 2100 is not whole.
bool CalendarMonthInRange(int year, int month);
bool CalendarYearInRange(int year);
// Those months, counted as year * 12 + month - 1, and those years.
int FirstWholeModelMonth();
int LastWholeModelMonth();
int FirstWholeModelYear();
int LastWholeModelYear();

// A number that orders dates.
long DateSerial(const CivilDate& d);

} // namespace duskwheel
