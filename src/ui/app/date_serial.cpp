/*
 * Converts between date-times and serials counted in days from 30 December 1899.
 */
#include "app/date_serial.h"

#include <cmath>

namespace duskwheel::ui {

namespace {
const QDate kEpoch(1899, 12, 30);
}

double ToDateSerial(const QDateTime& moment) {
    const qint64 days = kEpoch.daysTo(moment.date());
    // Example: noon on 31 December 1899 gives 1 + 43200000 / 86400000 = 1.5.
    return static_cast<double>(days) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDate DateOfSerial(double serial) {
    // Uses floor rather than truncation, so -0.5 lands on 29 December 1899, not on the epoch.
    return kEpoch.addDays(static_cast<qint64>(std::floor(serial)));
}

} // namespace duskwheel::ui
