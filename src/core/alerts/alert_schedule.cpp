/*
 * Turns prayer instants into timed alert events and tracks which of them have fired. PlanAlerts
 * makes, for each prayer whose notify is set, one Reminder per configured lead time and one Time
 * event, sorts them by time and marks which ones sound; AlertPlanKey fingerprints that list.
 * AlertScheduler::Plan takes a new list only when its key changes, Poll hands out events that have
 * come due, and NextEvent gives the next pending one. handled_, the set of identities already
 * dealt with, is shared by all three and pruned by Forget.
 */
#include "alerts/alert_schedule.h"

#include "state/names.h"

#include <algorithm>

namespace duskwheel {

std::vector<AlertEvent> PlanAlerts(std::span<const PrayerEvent> instants,
                                   const AlertSettings& settings) {
    std::vector<AlertEvent> events;
    for (const PrayerEvent& instant : instants) {
        const PrayerAlert& alert = settings.prayers[static_cast<std::size_t>(instant.prayer)];
        if (!alert.notify) {
            continue;
        }
        AlertEvent e;
        e.prayer = instant.prayer;
        e.prayerAt = instant.start;
        e.date = instant.date;
        e.shownTime = instant.shownTime;
        e.utcOffsetMinutes = instant.utcOffsetMinutes;
        for (const int minutes : alert.reminders) {
            AlertEvent r = e;
            r.kind = AlertKind::Reminder;
            r.minutesBefore = minutes;
            // A prayer at 43200 with a 10-minute reminder gives a reminder at 42600.
            r.at = instant.start - minutes * 60LL;
            events.push_back(std::move(r));
        }
        e.at = instant.start;
        e.sound = alert.sound;
        events.push_back(std::move(e));
    }
    // At equal times a Time event comes before a Reminder, then lower prayers first; the stable
    // sort keeps input order for the rest.
    std::stable_sort(events.begin(), events.end(), [](const AlertEvent& a, const AlertEvent& b) {
        if (a.at != b.at) {
            return a.at < b.at;
        }
        if (a.kind != b.kind) {
            return a.kind == AlertKind::Time;
        }
        return a.prayer < b.prayer;
    });
    // Only the first sounding event in each clock minute plays: events at 42600 and 42630 share
    // minute 710, so the second stays silent.
    UnixSeconds soundMinute = -1;
    bool first = true;
    for (AlertEvent& e : events) {
        if (e.sound.kind == AlertSoundKind::None) {
            continue;
        }
        const UnixSeconds minute = e.at / 60;
        e.playsSound = first || minute != soundMinute;
        first = false;
        soundMinute = minute;
    }
    return events;
}

std::string AlertPlanKey(std::span<const AlertEvent> events) {
    std::string key;
    for (const AlertEvent& e : events) {
        key += std::to_string(static_cast<int>(e.prayer)) + "/" +
               std::to_string(static_cast<int>(e.kind)) + "/" + std::to_string(e.minutesBefore) +
               "/" + std::to_string(e.at) + "/" + std::to_string(e.utcOffsetMinutes) + "/" +
               e.shownTime + "/" + std::string(AlertSoundWord(e.sound.kind)) + ":" + e.sound.path +
               (e.playsSound ? "!" : "") + ";";
    }
    return key;
}

bool AlertScheduler::Plan(std::vector<AlertEvent> events, UnixSeconds now) {
    std::string key = AlertPlanKey(events);
    // An unchanged plan is not re-taken, and false says so.
    if (planned_ && key == key_) {
        return false;
    }
    std::set<std::tuple<int, int, int, UnixSeconds>> known;
    for (const AlertEvent& e : events_) {
        known.insert(e.Identity());
    }
    // Events new to this plan that are already past the grace period are marked handled, so a
    // re-plan never reports them as missed.
    for (const AlertEvent& e : events) {
        if (!known.contains(e.Identity()) && e.at < now - grace_) {
            handled_.insert(e.Identity());
        }
    }
    events_ = std::move(events);
    key_ = std::move(key);
    planned_ = true;
    return true;
}

AlertPoll AlertScheduler::Poll(UnixSeconds now) {
    AlertPoll poll;
    for (const AlertEvent& e : events_) {
        if (e.at > now || handled_.contains(e.Identity())) {
            continue;
        }
        handled_.insert(e.Identity());
        // Within grace the event is due; a later Time event is missed; a late reminder is dropped
        // without notice.
        if (now - e.at <= grace_) {
            poll.due.push_back(e);
        } else if (e.kind == AlertKind::Time) {
            poll.missed.push_back(e);
        }
    }
    // Two days back is further than any re-plan reaches.
    Forget(now - 2 * 86400);
    return poll;
}

std::optional<AlertEvent> AlertScheduler::NextEvent(UnixSeconds now) const {
    for (const AlertEvent& e : events_) {
        // events_ is kept in PlanAlerts' time order, so the first match is the earliest.
        if (e.at > now && !handled_.contains(e.Identity())) {
            return e;
        }
    }
    return std::nullopt;
}

void AlertScheduler::Forget(UnixSeconds before) {
    std::erase_if(handled_, [before](const auto& id) { return std::get<3>(id) < before; });
}

std::string MissedNoticeText(std::span<const AlertEvent> missed) {
    if (missed.empty()) {
        return {};
    }
    std::string text = "Missed while the computer slept or its clock moved: ";
    for (std::size_t i = 0; i < missed.size(); ++i) {
        text += (i == 0 ? "" : ", ") +
                std::string(names::kPrayers[static_cast<std::size_t>(missed[i].prayer)]) + " " +
                missed[i].shownTime;
    }
    return text;
}

} // namespace duskwheel
