/*
 * Turns the planned prayer times into desktop notices and sounds: each Tick re-plans the alerts
 * for the selected town, fires the events the scheduler reports due, gathers missed ones into one
 * quiet notice, and recomputes the countdown and current prayer. A notice goes to the desktop
 * notifier first; accepted notices are kept by key so a later failure from the notifier can resend
 * them through the tray, else the status bar. Sound problems become notices of their own, and the
 * key of the notice that started the current sound is kept until playback ends.
 */
#include "alerts/alert_controller.h"

#include "alerts/alert_sound.h"
#include "alerts/prayer_instants.h"
#include "state/names.h"
#include "state/program_state.h"
#include "text.h"

#include <QDir>

namespace duskwheel::ui {

namespace {

// The names table is indexed by the prayer's enum value, so the two must stay in the same order.
QString PrayerName(Prayer prayer) {
    const std::string_view name = names::kPrayers[static_cast<std::size_t>(prayer)];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The event's identity as the notifier's key: the same reminder or time of
// the same day keeps its notice across re-plans.
QString KeyOf(const AlertEvent& event) {
    // Prayer, kind, minutes and instant joined by hyphens: reminders 10 and 15 minutes before the
    // same prayer get different keys.
    const auto [prayer, kind, minutes, at] = event.Identity();
    return QStringLiteral("%1-%2-%3-%4").arg(prayer).arg(kind).arg(minutes).arg(at);
}

// Fixed keys for notices tied to no event; sent_ holds at most one entry for each.
constexpr const char* kMissedKey = "missed";
constexpr const char* kSoundProblemKey = "sound-problem";
constexpr const char* kTestKey = "test";

} // namespace

AlertController::AlertController(const ProgramState& state, UiServices services,
                                 AlertOutlets outlets, QObject* parent, const QDBusConnection& bus)
    : QObject(parent), state_(state), services_(std::move(services)), outlets_(std::move(outlets)),
      notifier_(new io::DesktopNotifier(this, bus)), sound_(new ui::AlertPlayer(this)) {
    // Stop on any notice stops whatever sound is playing, not only the one that notice started.
    connect(notifier_, &io::DesktopNotifier::StopRequested, this, [this] { StopSound(); });
    connect(notifier_, &io::DesktopNotifier::OpenRequested, this, [this] {
        if (outlets_.showMainWindow) {
            outlets_.showMainWindow();
        }
    });
    connect(notifier_, &io::DesktopNotifier::Failed, this, [this](const QString& key) {
        // The service took the name but not the notice: told the other way.
        const auto it = sent_.constFind(key);
        // Only notices still in sent_ fall back, each erased first, so repeated failures for one
        // key fall back once.
        if (it != sent_.cend()) {
            const io::DesktopNotice notice = it.value();
            sent_.erase(it);
            Fallback(notice);
        }
    });
    connect(sound_, &ui::AlertPlayer::Started, this, [this] { emit SoundStateChanged(true); });
    connect(sound_, &ui::AlertPlayer::Finished, this, [this] {
        // soundKey_ is cleared when playback ends; a sound that failed to start never set it.
        soundKey_.clear();
        emit SoundStateChanged(false);
    });
    connect(sound_, &ui::AlertPlayer::Failed, this,
            [this](const QString& message) { TellSoundProblem(message); });
}

AlertController::~AlertController() = default;

void AlertController::SetSettings(const AlertSettings& settings) {
    settings_ = settings;
    // The next tick re-plans: the plan's key holds every setting that moves
    // or silences an event.
}

void AlertController::Tick() {
    const UnixSeconds now = services_.Now().toSecsSinceEpoch();
    QString countdown;
    std::optional<CurrentPrayer> current;
    if (state_.HasTown()) {
        const std::vector<PrayerEvent> instants = PrayerInstantsAround(state_, now);
        // Re-planned on every tick with the current settings, which is what SetSettings relies on.
        scheduler_.Plan(PlanAlerts(instants, settings_), now);
        const AlertPoll poll = scheduler_.Poll(now);
        for (const AlertEvent& event : poll.due) {
            Fire(event);
        }
        // All missed events share one quiet notice under the missed key rather than one notice
        // each.
        if (!poll.missed.empty()) {
            io::DesktopNotice notice;
            notice.key = QString::fromLatin1(kMissedKey);
            notice.summary = QStringLiteral("Duskwheel");
            notice.body = FromLatin1(MissedNoticeText(poll.missed));
            notice.quiet = true;
            Deliver(notice);
        }
        // The countdown stays empty when no prayer follows now or no town is chosen.
        if (const auto next = NextPrayerAfter(instants, now)) {
            countdown = FromLatin1(duskwheel::CountdownText(*next));
        }
        current = CurrentPrayerAt(instants, now);
    }
    const auto sameDate = [](const CivilDate& a, const CivilDate& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    };
    // current_ is dereferenced only after both sides are known to hold a value; ticks that change
    // neither text, prayer nor date emit nothing.
    const bool changed = countdown != countdown_ || current.has_value() != current_.has_value() ||
                         (current && (current->prayer != current_->prayer ||
                                      !sameDate(current->date, current_->date)));
    countdown_ = countdown;
    current_ = current;
    if (changed) {
        emit CountdownChanged();
    }
}

QString AlertController::TownText() const {
    const TownData* town = state_.SelectedTown();
    if (town == nullptr) {
        return {};
    }
    // Country first, then town name; empty without a selected town.
    return FromLatin1(town->Country + ", " + town->Name);
}

void AlertController::Fire(const AlertEvent& event) {
    const QString name = PrayerName(event.prayer);
    // The clock time of the instant: an Isha shown as 25:07 is told as 01:07.
    const QString time = FromLatin1(LocalClockOf(event.prayerAt, event.utcOffsetMinutes).time);
    io::DesktopNotice notice;
    notice.key = KeyOf(event);
    // A reminder 10 minutes ahead reads as the name, "in 10 min, at" and the time; the instant
    // itself as the name followed by the time.
    if (event.kind == AlertKind::Reminder) {
        notice.summary =
            QStringLiteral("%1 in %2 min, at %3").arg(name).arg(event.minutesBefore).arg(time);
    } else {
        notice.summary = QStringLiteral("%1 %2").arg(name, time);
    }
    notice.body = TownText();

    // The notice goes out whatever becomes of the sound.
    if (event.playsSound && event.sound.kind != AlertSoundKind::None &&
        PlaySound(event.sound, settings_.volume)) {
        // Only a sound that started ties the notice to it, recording its key and offering a stop.
        soundKey_ = notice.key;
        notice.offerStop = true;
    }
    Deliver(notice);
}

void AlertController::Deliver(const io::DesktopNotice& notice) {
    if (notifier_->Show(notice)) {
        sent_.insert(notice.key, notice);
        // Only the answer of the latest notices matters; an old one is dropped
        // so a program that runs for months keeps no list of them.
        if (sent_.size() > 32) {
            // Past 32 entries the map is cleared and only the newest kept, so a failure reported
            // later for an older notice is not resent.
            sent_.clear();
            sent_.insert(notice.key, notice);
        }
        return;
    }
    // A notice the notifier refused at once goes straight to the fallback.
    Fallback(notice);
}

void AlertController::Fallback(const io::DesktopNotice& notice) {
    // The tray counts only when its outlet exists and reports success; otherwise summary and body
    // go to the status bar joined by " - "; with neither outlet the notice is dropped.
    if (outlets_.trayMessage && outlets_.trayMessage(notice.summary, notice.body, notice.quiet)) {
        return;
    }
    if (outlets_.statusMessage) {
        outlets_.statusMessage(notice.body.isEmpty()
                                   ? notice.summary
                                   : QStringLiteral("%1 - %2").arg(notice.summary, notice.body));
    }
}

// The default chime is chime.wav in the shared data folder; a file sound's path comes back through
// the local file-name encoding; no sound gives an empty path.
QString AlertController::SoundFile(const AlertSound& sound) const {
    switch (sound.kind) {
    case AlertSoundKind::DefaultChime:
        return QDir(services_.SharedDir()).filePath(QStringLiteral("chime.wav"));
    case AlertSoundKind::File:
        return FromFilePath(sound.path);
    case AlertSoundKind::None:
        break;
    }
    return {};
}

// A failed start is told as a sound-problem notice and returns false, so the caller records no key
// and offers no stop.
bool AlertController::PlaySound(const AlertSound& sound, int volume) {
    if (sound_->Play(SoundFile(sound), volume)) {
        return true;
    }
    TellSoundProblem(sound_->Error());
    return false;
}

// Also reached through the player's Failed signal after playback began; this notice offers no
// opening of the window.
void AlertController::TellSoundProblem(const QString& message) {
    io::DesktopNotice notice;
    notice.key = QString::fromLatin1(kSoundProblemKey);
    notice.summary = QStringLiteral("Duskwheel: no sound");
    notice.body = message;
    notice.offerOpen = false;
    Deliver(notice);
}

bool AlertController::SoundPlaying() const {
    return sound_->IsPlaying();
}

void AlertController::StopSound() {
    sound_->Stop();
}

void AlertController::TestSound(const AlertSound& sound, int volume) {
    // A test with no sound stops any playing sound instead; a started test sound records the test
    // key in soundKey_.
    if (sound.kind == AlertSoundKind::None) {
        StopSound();
        return;
    }
    if (PlaySound(sound, volume)) {
        soundKey_ = QString::fromLatin1(kTestKey);
    }
}

} // namespace duskwheel::ui
