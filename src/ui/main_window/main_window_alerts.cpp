// The prayer alerts in the main window: Settings > Alerts, the countdown in
// the status bar (and, on request, on the detached display and in the tray's
// hint), the current prayer's time in bold, and the ways to stop a sound: a
// button in the status bar, the tray menu, Escape, and the notice's "Stop".

#include "main_window/main_window_ui.h"

#include "alerts/alert_controller.h"
#include "alerts/alerts_window.h"
#include "config/ini_file.h"
#include "display/detached_display.h"
#include "text.h"

#include "state/program_state.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>

#include <optional>

namespace duskwheel::ui {

namespace {

constexpr const char* kAlertsSection = "Alerts";

QDate DateOf(const CivilDate& date) {
    return QDate(date.year, date.month, date.day);
}

} // namespace

void TFormMain::BuildAlerts() {
    AlertOutlets outlets;
    outlets.trayMessage = [this](const QString& title, const QString& text, bool quiet) {
        if (tray_ == nullptr || !tray_->isVisible()) {
            return false;
        }
        tray_->showMessage(title, text,
                           quiet ? QSystemTrayIcon::NoIcon : QSystemTrayIcon::Information);
        return true;
    };
    outlets.statusMessage = [this](const QString& text) { statusBar()->showMessage(text); };
    outlets.showMainWindow = [this] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    };
    alerts_ = new AlertController(state_, services_, std::move(outlets), this);
    alerts_->setObjectName(QStringLiteral("AlertController"));
    alertsWindow_ = new TFormAlerts(
        [this](const AlertSound& sound, int volume) { alerts_->TestSound(sound, volume); }, this);
    connect(alertsWindow_, &TFormAlerts::Applied, this, [this](const AlertSettings& settings) {
        alerts_->SetSettings(settings);
        alerts_->Tick();
        ShowCountdown();
    });

    // Settings > Alerts, after the display's options.
    auto* alertsItem = new QAction(QStringLiteral("&Alerts"), this);
    alertsItem->setObjectName(QStringLiteral("Alerts1"));
    alertsItem->setToolTip(QStringLiteral("Notices, sounds and reminders at prayer times"));
    alertsItem->setStatusTip(alertsItem->toolTip());
    connect(alertsItem, &QAction::triggered, this, &TFormMain::Alerts1Click);
    for (QObject* owner : ui_->Options1->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            const QList<QAction*> items = menu->actions();
            const qsizetype at = items.indexOf(ui_->Options1);
            menu->insertAction(at + 1 < items.size() ? items[at + 1] : nullptr, alertsItem);
            break;
        }
    }

    stopAdhan_ = new QPushButton(QStringLiteral("Stop adhan"), this);
    stopAdhan_->setObjectName(QStringLiteral("BtnStopAdhan"));
    stopAdhan_->setToolTip(QStringLiteral("Stop the sound (Escape)"));
    stopAdhan_->setVisible(false);
    connect(stopAdhan_, &QPushButton::clicked, alerts_, &AlertController::StopSound);
    countdownStatus_ = new QLabel(this);
    countdownStatus_->setObjectName(QStringLiteral("LblCountdown"));
    statusBar()->insertPermanentWidget(0, stopAdhan_);
    statusBar()->insertPermanentWidget(1, countdownStatus_);
    // The main window is narrow: a message (a time the Sun does not reach, a
    // page written) gets the whole bar, and the countdown comes back after it.
    connect(statusBar(), &QStatusBar::messageChanged, countdownStatus_,
            [this](const QString& message) { countdownStatus_->setVisible(message.isEmpty()); });

    connect(alerts_, &AlertController::SoundStateChanged, this, &TFormMain::ShowSoundState);
}

void TFormMain::AddAlertItemsToTray(QMenu& menu) {
    stopAdhanTray_ =
        menu.addAction(QStringLiteral("Stop adhan"), alerts_, &AlertController::StopSound);
    stopAdhanTray_->setObjectName(QStringLiteral("StopAdhan1"));
    stopAdhanTray_->setVisible(alerts_->SoundPlaying());
}

void TFormMain::ReadAlertSettings(const IniFile& file) {
    const AlertSettings settings = AlertSettingsFromIni(file);
    alerts_->SetSettings(settings);
    alertsWindow_->SetFieldsFromSettings(settings);
}

void TFormMain::WriteAlertSettings(IniFile& file) const {
    // A file that never had alerts keeps its old form until the user changes
    // one: the other programs and scripts that read it see nothing new.
    if (!file.SectionExists(kAlertsSection) && alerts_->Settings() == AlertSettings{}) {
        return;
    }
    AlertSettingsToIni(alerts_->Settings(), file);
}

void TFormMain::Alerts1Click() {
    alertsWindow_->SetFieldsFromSettings(alerts_->Settings());
    alertsWindow_->show();
    alertsWindow_->raise();
    alertsWindow_->activateWindow();
}

void TFormMain::AlertsTick() {
    alerts_->Tick();
    ShowCountdown();
}

bool TFormMain::StopAdhanOnEscape() {
    if (!alerts_->SoundPlaying()) {
        return false;
    }
    alerts_->StopSound();
    return true;
}

void TFormMain::ShowSoundState(bool playing) {
    stopAdhan_->setVisible(playing);
    if (stopAdhanTray_ != nullptr) {
        stopAdhanTray_->setVisible(playing);
    }
}

void TFormMain::ShowCountdown() {
    const QString countdown = alerts_->CountdownText();
    countdownStatus_->setText(countdown);
    const bool onRequest = alerts_->Settings().countdownOnDisplay;
    display_->ShowCountdown(onRequest ? countdown : QString());
    // The documented hint first, the countdown on a line of its own after it.
    const QString hint =
        onRequest && !countdown.isEmpty() ? trayHint_ + QLatin1Char('\n') + countdown : trayHint_;
    if (tray_ != nullptr && tray_->toolTip() != hint) {
        tray_->setToolTip(hint);
    }

    // The current prayer stands out while the window shows its day; Isha's
    // time runs past midnight into the next day's page until Fajr.
    const auto current = alerts_->Current();
    std::optional<std::size_t> highlighted;
    if (current && state_.HasTown()) {
        const QDate shown = DateOf(state_.Times.date);
        const QDate began = DateOf(current->date);
        if (shown == began || (current->prayer == Isha && shown == began.addDays(1))) {
            highlighted = static_cast<std::size_t>(current->prayer);
        }
    }
    for (std::size_t i = 0; i < ui_->timeFields.size(); ++i) {
        QLineEdit* field = ui_->timeFields[i];
        const bool on = highlighted == i;
        if (field->property("currentPrayer").toBool() == on) {
            continue;
        }
        field->setProperty("currentPrayer", on);
        QFont font = field->font();
        font.setBold(on);
        field->setFont(font);
        field->setStyleSheet(
            on ? QStringLiteral("QLineEdit { background: #fff3c4; color: #5a3e00; }") : QString());
    }
}

} // namespace duskwheel::ui
