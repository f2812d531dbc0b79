/*
 * Looks up the French month names, the French day names and the Hijri month names by index. It
 * returns an empty view for an index outside the table.
 */
#include "state/names.h"

#include <cstddef>

namespace duskwheel::names {

namespace {
template <std::size_t N>
std::string_view At(const std::array<std::string_view, N>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return {};
    }
    return table[static_cast<std::size_t>(index)];
}
} // namespace

std::string_view Month(int month0) {
    return At(kMonths, month0);
}

std::string_view Day(int weekday) {
    return At(kDays, weekday);
}

std::string_view HijriMonth(int month0) {
    return At(kHijriMonths, month0);
}

} // namespace duskwheel::names
