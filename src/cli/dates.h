#pragma once
// Dates, months and years as the commands take them: the core's ISO forms.

#include "astro/civil_calendar.h"

namespace duskwheel::cli {

using Date = CivilDate;

// The date after `d`.
inline Date NextDay(Date d) {
    return duskwheel::NextDay(d.year, d.month, d.day);
}

} // namespace duskwheel::cli
