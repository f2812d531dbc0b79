#pragma once
// What the desktop program does with the alerts: at each look at the clock,
// the plan of the days around now for the town in use, the events due told
// (a notice, the sound where one is chosen), the missed ones named once, the
// countdown to the next time and the prayer whose time it is. Notices go to
// the desktop's notification service; where there is none, to the tray's
// balloon; without a tray either, to the main window's status bar. Never a
// modal box: nobody may be there to close it.

#include "alerts/alert_schedule.h"
#include "alerts/alert_settings.h"
#include "alerts/countdown.h"
#include "app/ui_services.h"
#include "desktop_notifier.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace duskwheel {
class ProgramState;
}

namespace duskwheel::ui {

class AlertPlayer;

// Where notices go when the desktop has no notification service, and what
// "Open" does: the main window's, handed in by it.
struct AlertOutlets {
    // The tray's balloon; false where there is no tray to show it.
    std::function<bool(const QString& title, const QString& text, bool quiet)> trayMessage;
    std::function<void(const QString&)> statusMessage;
    std::function<void()> showMainWindow;
};

class AlertController : public QObject {
    Q_OBJECT

  public:
    AlertController(const ProgramState& state, UiServices services, AlertOutlets outlets,
                    QObject* parent = nullptr,
                    const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~AlertController() override;

    const AlertSettings& Settings() const { return settings_; }
    void SetSettings(const AlertSettings& settings);

    // One look at the clock: re-plans when the day, the town's clock, the
    // town, its convention or the settings moved a time, tells what is due
    // and refreshes the countdown.
    void Tick();

    // The countdown as last computed ("Asr in 1 h 04 min"); empty without a
    // town or a coming time.
    QString CountdownText() const { return countdown_; }
    // The prayer whose time it is at the last tick, with the day it began.
    std::optional<CurrentPrayer> Current() const { return current_; }

    bool SoundPlaying() const;
    void StopSound();
    // The sound of the "Test" buttons, played and stopped as an alert's.
    void TestSound(const AlertSound& sound, int volume);
    // The file of a sound choice: the shipped chime or the user's; empty for none.
    QString SoundFile(const AlertSound& sound) const;

  signals:
    void SoundStateChanged(bool playing);
    // The countdown or the current prayer changed.
    void CountdownChanged();

  private:
    void Fire(const AlertEvent& event);
    void Deliver(const io::DesktopNotice& notice);
    void Fallback(const io::DesktopNotice& notice);
    void TellSoundProblem(const QString& message);
    bool PlaySound(const AlertSound& sound, int volume);
    QString TownText() const;

    const ProgramState& state_;
    UiServices services_;
    AlertOutlets outlets_;
    AlertSettings settings_;
    AlertScheduler scheduler_;
    io::DesktopNotifier* notifier_;
    AlertPlayer* sound_;
    QString soundKey_;                       // the notice whose sound plays, offered "Stop"
    QHash<QString, io::DesktopNotice> sent_; // awaiting the service's answer
    QString countdown_;
    std::optional<CurrentPrayer> current_;
};

} // namespace duskwheel::ui
