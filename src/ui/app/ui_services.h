#pragma once
// What the windows need of the desktop, handed to each through its
// constructor: the folder of the program's files, the clock, the error box,
// the opener of written pages, and whether the timer and the tray icon run.
// The program takes the desktop's own; a test gives its own instead.

#include <QDateTime>
#include <QString>

#include <functional>

namespace duskwheel::ui {

enum class TrayUse {
    IfAvailable, // where the desktop has a tray
    Never,
    Always, // even where the desktop reports none (tests of the tray's behaviour)
};

struct UiServices {
    // Folder of data.cfg, read_echo.cfg and the written pages (and of
    // Duskwheel.ini and the help page too unless given below); empty: the
    // executable's folder.
    QString filesDir;
    // Folder of Duskwheel.ini; empty: the files' folder.
    QString iniDir;
    // Folder of the installed shared files (the help page); empty: the
    // files' folder.
    QString sharedDir;
    // The current local date and time; empty: the system clock.
    std::function<QDateTime()> clock;
    // A modal error message (text, title); empty: a message box with an
    // error icon.
    std::function<void(const QString& text, const QString& title)> showError;
    // Opens a written page with the user's default program and tells whether
    // one took it; empty: the desktop's handler for the file.
    std::function<bool(const QString& path)> openDocument;
    // Whether the one-second timer runs on its own (a test ticks it itself).
    bool startTimer = true;
    TrayUse tray = TrayUse::IfAvailable;

    QString FilesDir() const;
    QString IniDir() const;
    QString SharedDir() const;
    QDateTime Now() const;
    void ShowError(const QString& text, const QString& title) const;
    bool OpenDocument(const QString& path) const;
    bool WantsTray() const;
};

} // namespace duskwheel::ui
