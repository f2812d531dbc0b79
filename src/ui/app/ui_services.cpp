/*
 * Each accessor uses the override a test stored in UiServices when one is set. Otherwise it falls
 * back to the desktop's own: the executable's folder, the system clock, a critical message box,
 * the desktop's file handler or the system tray check.
 */
#include "app/ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QUrl>

namespace duskwheel::ui {

QString UiServices::FilesDir() const {
    return filesDir.isEmpty() ? QCoreApplication::applicationDirPath() : filesDir;
}

// An empty iniDir (and, below, an empty sharedDir) goes through FilesDir, so setting only filesDir
// moves all three folders.
QString UiServices::IniDir() const {
    return iniDir.isEmpty() ? FilesDir() : iniDir;
}

QString UiServices::SharedDir() const {
    return sharedDir.isEmpty() ? FilesDir() : sharedDir;
}

QDateTime UiServices::Now() const {
    return clock ? clock() : QDateTime::currentDateTime();
}

// A set showError replaces the box entirely; the box is modal and blocks until the user presses
// Ok.
void UiServices::ShowError(const QString& text, const QString& title) const {
    if (showError) {
        showError(text, title);
        return;
    }
    // Over the window the user works in; at start-up, before any shows,
    // centred on the screen.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool UiServices::OpenDocument(const QString& path) const {
    return openDocument ? openDocument(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool UiServices::WantsTray() const {
    // Always and Never decide on their own; only IfAvailable reaches the desktop check after the
    // switch.
    switch (tray) {
    case TrayUse::Always:
        return true;
    case TrayUse::Never:
        return false;
    case TrayUse::IfAvailable:
        break;
    }
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace duskwheel::ui
