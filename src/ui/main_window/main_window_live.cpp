// What keeps going while the program runs: the one-second timer that keeps
// the detached display's clock and times and the tray hint on today, and the
// tray icon.

#include "main_window/main_window_ui.h"

#include "app/app_icon.h"
#include "app/date_serial.h"
#include "display/detached_display.h"
#include "display/display_options_window.h"
#include "text.h"

#include "state/display_text.h"
#include "state/program_state.h"

#include <QMenu>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

namespace duskwheel::ui {

void TFormMain::Timer1Timer() {
    // Re-armed first: a failure in one tick must never stop the clock.
    ScheduleNextTick();

    const QDateTime now = services_.Now();
    const QTime t = now.time();
    display_->ShowClock(FromLatin1(ClockText(t.hour(), t.minute(), t.second())));

    // Once a day (and at the first tick, or after the town editor has
    // applied a town): today's times, whatever date the main window shows.
    if (DateOfSerial(state_.LastRefreshDate) == now.date()) {
        AlertsTick();
        return;
    }
    state_.LastRefreshDate = ToDateSerial(now);
    const QDate today = now.date();
    state_.SetDate(today.year(), today.month(), today.day());
    ComputeDay();
    const auto shown = ShownTimes(state_);
    std::array<QString, 6> times;
    for (std::size_t i = 0; i < times.size(); ++i) {
        times[i] = FromLatin1(shown[i]);
    }
    display_->ShowDay(FromLatin1(TownDateCaption(state_)), times);
    SetTrayHint(FromLatin1(TrayHintText(state_, nightTimes_)));
    // After the day's times: a new day is planned with its own.
    AlertsTick();
}

void TFormMain::ScheduleNextTick() {
    if (!services_.startTimer || closing_) {
        return;
    }
    // Every second, just after the second turns, so the clock never lags.
    const int msec = QTime::currentTime().msec();
    ui_->Timer1->start(1000 - msec + 5);
}

void TFormMain::SetTrayHint(const QString& hint) {
    trayHint_ = hint;
    if (tray_ != nullptr) {
        tray_->setToolTip(hint);
    }
}

void TFormMain::CreateTrayIcon() {
    SetTrayHint(QStringLiteral("Duskwheel"));
    if (!services_.WantsTray()) {
        // No tray on this desktop: the program runs without one, and says
        // where the day's times are instead of the tray's hint: briefly at
        // start-up, and for good where the display is switched.
        if (services_.tray == TrayUse::IfAvailable) {
            statusBar()->showMessage(QStringLiteral("No tray: see Settings > Options"), 15000);
            options_->ShowNoTrayNote();
        }
        return;
    }
    tray_ = new QSystemTrayIcon(AppIcon(), this);
    tray_->setToolTip(trayHint_);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Show / hide Duskwheel"), this, &TFormMain::TrayIconClick);
    menu->addAction(QStringLiteral("&Options"), this, &TFormMain::Options1Click);
    AddAlertItemsToTray(*menu);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Exit"), this, &TFormMain::Exit1Click);
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    TrayIconClick();
                }
            });
    tray_->show();
}

// Minimising keeps the window in the task bar like any other; only the tray
// icon's click puts it away into the tray, and brings it back.
void TFormMain::TrayIconClick() {
    const bool away = isHidden() || isMinimized();
    if (away) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    } else if (tray_ != nullptr && tray_->isVisible()) {
        hide();
    } else {
        setWindowState(windowState() | Qt::WindowMinimized); // no tray to hide into
    }
}

} // namespace duskwheel::ui
