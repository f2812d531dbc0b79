/*
 * Finds in a span of prayer instants the next one after a moment and the one in force at it, and
 * words the countdown. Both searches scan the whole span, so the span need not be sorted.
 */
#include "alerts/countdown.h"

#include "state/names.h"

#include <cstdio>

namespace duskwheel {

std::optional<NextPrayer> NextPrayerAfter(std::span<const PrayerEvent> instants, UnixSeconds now) {
    const PrayerEvent* best = nullptr;
    for (const PrayerEvent& e : instants) {
        // The test is strictly after now: a time starting this very second is current, not next.
        // Among equal starts, the first one in the span is kept.
        if (e.start > now && (best == nullptr || e.start < best->start)) {
            best = &e;
        }
    }
    // For the rounding below, 61 seconds left gives (61 + 59) / 60 = 2 minutes, and 60 seconds
    // gives 1.
    if (best == nullptr) {
        return std::nullopt;
    }
    // The times are whole minutes: rounding up counts what the clock shows,
    // "in 1 min" through the last minute, never "in 0 min".
    return NextPrayer{*best, (best->start - now + 59) / 60};
}

std::string CountdownText(const NextPrayer& next) {
    const std::string name(names::kPrayers[static_cast<std::size_t>(next.time.prayer)]);
    // Under an hour shows minutes alone; otherwise hours and two-digit minutes are shown, so 64
    // gives "1 h 04 min".
    if (next.minutesLeft < 60) {
        return name + " in " + std::to_string(next.minutesLeft) + " min";
    }
    char text[48];
    std::snprintf(text, sizeof text, " in %lld h %02lld min", next.minutesLeft / 60,
                  next.minutesLeft % 60);
    return name + text;
}

std::optional<CurrentPrayer> CurrentPrayerAt(std::span<const PrayerEvent> instants,
                                             UnixSeconds now) {
    const PrayerEvent* last = nullptr;
    for (const PrayerEvent& e : instants) {
        // The >= test lets the later of equal starts in the span win. With PrayerInstantsAround's
        // order, that is the later one in prayer order.
        if (e.start <= now && (last == nullptr || e.start >= last->start)) {
            last = &e;
        }
    }
    // Sunrise ends Fajr's time, so from sunrise until Zuhr no prayer is current.
    if (last == nullptr || last->prayer == Chourouk) {
        return std::nullopt;
    }
    return CurrentPrayer{last->prayer, last->date, last->start};
}

} // namespace duskwheel
