#include "astro/observer.h"

#include <chrono>

namespace duskwheel {

namespace {

std::chrono::year_month_day Ymd(int year, int month, int day) {
    return std::chrono::year_month_day{std::chrono::year{year},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
}

CivilDate FromSysDays(std::chrono::sys_days days) {
    const std::chrono::year_month_day d{days};
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

} // namespace

const std::string& NameAt(std::span<const std::string> table, int i) {
    static const std::string empty;
    if (i < 0 || static_cast<std::size_t>(i) >= table.size()) {
        return empty;
    }
    return table[static_cast<std::size_t>(i)];
}

int WeekdayOfDate(int year, int month, int day) {
    const std::chrono::weekday wd{std::chrono::sys_days{Ymd(year, month, day)}};
    return static_cast<int>((wd.c_encoding() + 6) % 7); // c_encoding counts from Sunday
}

CivilDate PreviousDay(int year, int month, int day) {
    return FromSysDays(std::chrono::sys_days{Ymd(year, month, day)} - std::chrono::days{1});
}

CivilDate NextDay(int year, int month, int day) {
    return FromSysDays(std::chrono::sys_days{Ymd(year, month, day)} + std::chrono::days{1});
}

bool IsCalendarDate(int year, int month, int day) {
    // The chrono fields hold a byte or a short: out-of-range parts must not
    // reach them, or they would wrap into a valid date.
    if (year < static_cast<int>(std::chrono::year::min()) ||
        year > static_cast<int>(std::chrono::year::max()) || month < 1 || month > 12 || day < 1 ||
        day > 31) {
        return false;
    }
    return Ymd(year, month, day).ok();
}

bool IsModelDate(int year, int month, int day) {
    if (!IsCalendarDate(year, month, day)) {
        return false;
    }
    auto serial = [](int y, int m, int d) { return (y * 100 + m) * 100 + d; };
    const int s = serial(year, month, day);
    return s >= serial(kFirstModelDate.year, kFirstModelDate.month, kFirstModelDate.day) &&
           s <= serial(kLastModelDate.year, kLastModelDate.month, kLastModelDate.day);
}

} // namespace duskwheel
