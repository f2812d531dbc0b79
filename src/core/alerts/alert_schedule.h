#pragma once
// When to alert: the prayer times and the reminders before them as instants,
// and a scheduler that hands out each one once. It reads no clock of its own:
// the caller passes "now", so a sleeping computer, a clock set back or
// forward, a daylight-saving night or a program started late can be played
// out in a test.
//
// The rules people rely on: an alert is never played twice (not after a
// re-plan, not after the clock was set back); one found late plays only
// within a grace of kAlertGraceSeconds, so waking a computer does not play
// every adhan it slept through; those are named once, quietly, as missed.

#include "alerts/alert_settings.h"
#include "calendar/icalendar.h"

#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace duskwheel {

inline constexpr int kAlertGraceSeconds = 150;

enum class AlertKind { Time, Reminder };

struct AlertEvent {
    Prayer prayer = Fajr;
    AlertKind kind = AlertKind::Time;
    int minutesBefore = 0;    // a reminder's minutes; 0 for the time itself
    UnixSeconds at = 0;       // when it is due
    UnixSeconds prayerAt = 0; // the prayer's own instant
    CivilDate date{};         // the day whose time it is
    std::string shownTime;    // the time as the program shows it that day ("25:07")
    int utcOffsetMinutes = 0; // of the town's clock that day
    AlertSound sound;         // what to play (None for reminders)
    // Only the first event of a minute with a sound plays it: two prayers at
    // one minute must not play two adhans over each other.
    bool playsSound = false;

    // Names the event across re-plans: the same prayer time and reminder of
    // the same day is the same event, whatever else changed.
    std::tuple<int, int, int, UnixSeconds> Identity() const {
        return {static_cast<int>(prayer), static_cast<int>(kind), minutesBefore, at};
    }
};

// The events of the given prayer instants (any order, any days) under the
// settings, in time order (at one instant: prayer times before reminders,
// then prayer order).
std::vector<AlertEvent> PlanAlerts(std::span<const PrayerEvent> instants,
                                   const AlertSettings& settings);

// A text that changes whenever the plan would: day, town, clock (a
// daylight-saving change), convention or settings all move an event.
std::string AlertPlanKey(std::span<const AlertEvent> events);

struct AlertPoll {
    std::vector<AlertEvent> due;    // to notify (and play) now, in time order
    std::vector<AlertEvent> missed; // prayer times passed beyond the grace: one notice for all
};

class AlertScheduler {
  public:
    explicit AlertScheduler(int graceSeconds = kAlertGraceSeconds) : grace_(graceSeconds) {}

    // Takes a new plan when its key differs from the one in force; true then.
    // Events new to the plan whose time passed more than the grace before
    // `now` are dropped without a word: a town, a day or a switch chosen now
    // does not report what was over before it was chosen. Events already
    // played stay played.
    bool Plan(std::vector<AlertEvent> events, UnixSeconds now);

    // The events due at `now`. Each is given once; one more than the grace
    // late is not given but reported in `missed` (prayer times only: a
    // reminder of a time that is over says nothing more).
    AlertPoll Poll(UnixSeconds now);

    // The first event of the plan after `now` that has not been handled.
    std::optional<AlertEvent> NextEvent(UnixSeconds now) const;

    const std::vector<AlertEvent>& Events() const { return events_; }
    const std::string& PlanKey() const { return key_; }
    int GraceSeconds() const { return grace_; }

  private:
    void Forget(UnixSeconds before);

    int grace_;
    std::vector<AlertEvent> events_;
    std::string key_;
    bool planned_ = false;
    std::set<std::tuple<int, int, int, UnixSeconds>> handled_;
};

// "Missed while the computer slept or its clock moved: Asr 15:42, Maghrib 18:20"
// (Latin-1); empty for none.
std::string MissedNoticeText(std::span<const AlertEvent> missed);

} // namespace duskwheel
