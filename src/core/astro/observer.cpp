#include "astro/observer.h"

#include <chrono>

namespace duskwheel {

namespace {

std::chrono::year_month_day Ymd(int year, int month, int day) {
    return std::chrono::year_month_day{std::chrono::year{year},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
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
    const std::chrono::year_month_day prev{std::chrono::sys_days{Ymd(year, month, day)} -
                                           std::chrono::days{1}};
    return {static_cast<int>(prev.year()), static_cast<int>(static_cast<unsigned>(prev.month())),
            static_cast<int>(static_cast<unsigned>(prev.day()))};
}

bool IsModelDate(int year, int month, int day) {
    if (year < kFirstModelDate.year || year > kLastModelDate.year || month < 1 || month > 12 ||
        day < 1 || day > 31) {
        return false;
    }
    if (!Ymd(year, month, day).ok()) {
        return false;
    }
    auto serial = [](int y, int m, int d) { return (y * 100 + m) * 100 + d; };
    const int s = serial(year, month, day);
    return s >= serial(kFirstModelDate.year, kFirstModelDate.month, kFirstModelDate.day) &&
           s <= serial(kLastModelDate.year, kLastModelDate.month, kLastModelDate.day);
}

} // namespace duskwheel
