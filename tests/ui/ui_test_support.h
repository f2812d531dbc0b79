#pragma once
// Shared fixtures of the window tests (header only: every .cpp here is a test
// program of its own). A temporary folder per test holds data.cfg and
// Duskwheel.ini; the clock is a variable the test sets; error messages are
// recorded instead of shown in modal boxes, and pages are recorded instead of
// opened in a browser. Controls and menu items are found by their object
// names, commands run through their menu items, as a user runs them.

#include "app/application_windows.h"
#include "config/ini_settings.h"
#include "display/detached_display.h"
#include "display/display_options_window.h"
#include "editors/convention_editor.h"
#include "editors/town_editor.h"
#include "main_window/main_window.h"
#include "reference_state.h"
#include "reports/year_graph_window.h"
#include "state/display_text.h"
#include "state/program_state.h"
#include "text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace duskwheel::ui::test {

struct Message {
    QString text;
    QString title;
};

using duskwheel::test::ReferenceConvention;
inline TownData Paris() {
    return duskwheel::test::ReferenceParis();
}

// The six times of 21 December 2008 in Paris, and its caption.
inline const QStringList& ParisDecember21() {
    static const QStringList times = {"06:45", "08:42", "12:49", "14:40", "16:56", "18:46"};
    return times;
}
inline const QString kParisCaption = QStringLiteral("France, Paris  le Dimanche 21/12/2008");

class Fixture {
  public:
    Fixture() { Q_ASSERT(dir_.isValid()); }

    QString Dir() const { return dir_.path(); }
    QString File(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // data.cfg written by the engine's own writer.
    void WriteConfig(const std::vector<TownData>& towns = {Paris()}, int selected = 0,
                     int verbose = 0) const {
        ProgramState s;
        s.FilesDir = ToFilePath(Dir());
        s.Conventions[0] = ReferenceConvention();
        s.TownList = towns;
        s.NumberOfTowns = static_cast<int>(towns.size());
        s.TownSelected = selected;
        s.Verbose = verbose;
        const bool written = s.WriteConfigFile();
        Q_ASSERT(written);
    }

    // Duskwheel.ini as the program writes it, for the program about to start:
    // the settings a user would have saved in an earlier run.
    void WriteIni(const IniSettings& settings) const {
        std::string why;
        if (!SaveIniSettings(ToFilePath(File(QStringLiteral("Duskwheel.ini"))), settings, &why)) {
            qFatal("Duskwheel.ini not written: %s", why.c_str());
        }
    }

    void WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile f(File(name));
        const bool opened = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        Q_ASSERT(opened);
        f.write(bytes);
    }

    // A file of tests/data (path relative to it) copied into the folder.
    void CopyTestData(const QString& source, const QString& name) const {
        QFile f(QStringLiteral(DUSKWHEEL_TEST_DATA_DIR "/") + source);
        const bool opened = f.open(QIODevice::ReadOnly);
        Q_ASSERT(opened);
        WriteFile(name, f.readAll());
    }

    // The names in the folder, sorted.
    QStringList Entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QByteArray ReadFile(const QString& name) const {
        QFile f(File(name));
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return f.readAll();
    }

    UiServices Services() {
        UiServices o;
        o.filesDir = Dir();
        o.clock = [this] { return now; };
        o.showError = [this](const QString& text, const QString& title) {
            messages.push_back({text, title});
        };
        o.startTimer = false;
        o.tray = tray;
        o.openDocument = [this](const QString& path) {
            opened.push_back(path);
            return openSucceeds;
        };
        return o;
    }

    // The program's windows over this folder, as start-up builds them.
    std::unique_ptr<ApplicationWindows> MakeProgram() {
        return std::make_unique<ApplicationWindows>(Services());
    }

    QDateTime now{QDate(2008, 12, 21), QTime(10, 11, 12)};
    std::vector<Message> messages;
    std::vector<QString> opened; // pages handed to the desktop, in order
    bool openSucceeds = true;    // whether the desktop finds a program for them
    // Always: a tray icon even on the offscreen platform, whose hint the test
    // reads (TrayHintShown).
    TrayUse tray = TrayUse::IfAvailable;

  private:
    QTemporaryDir dir_;
};

// Answers a modal dialog from inside its exec: once `dialog` shows, `act`
// runs; should the dialog still be open afterwards it is cancelled, so a
// failed check never leaves a test waiting on a modal loop.
class ModalAnswer {
  public:
    ModalAnswer(QDialog* dialog, std::function<void()> act)
        : ModalAnswer([dialog] { return dialog; }, std::move(act)) {}
    // For a dialog that may only come to be inside the command.
    ModalAnswer(std::function<QDialog*()> find, std::function<void()> act)
        : find_(std::move(find)), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Shown() const { return shown_; }

  private:
    void Poll() {
        dialog_ = find_();
        if (dialog_.isNull() || !dialog_->isVisible()) {
            return;
        }
        timer_.stop();
        shown_ = true;
        act_();
        if (!dialog_.isNull() && dialog_->isVisible()) {
            dialog_->reject();
        }
    }

    std::function<QDialog*()> find_;
    QPointer<QDialog> dialog_;
    std::function<void()> act_;
    QTimer timer_;
    bool shown_ = false;
};

// The child of `parent` with that object name; a test without it cannot go on.
template <typename T> T& Find(const QObject& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (child == nullptr) {
        qFatal("no %s named %s in %s", T::staticMetaObject.className(), qPrintable(name),
               qPrintable(parent.objectName()));
    }
    return *child;
}

// The windows the main window owns, found as its children by object name.
inline TFormTowns& TownWindow(const TFormMain& w) {
    return Find<TFormTowns>(w, QStringLiteral("FormTowns"));
}
inline TFormSettings& ConventionWindow(const TFormMain& w) {
    return Find<TFormSettings>(w, QStringLiteral("FormSettings"));
}
inline TFormOptions& OptionsWindow(const TFormMain& w) {
    return Find<TFormOptions>(w, QStringLiteral("FormOptions"));
}

// Settings whose web lookup asks the service at `base`, in the one-line
// answer format the tests' fake geocoder speaks.
inline IniSettings LookupAt(const QString& base) {
    IniSettings settings;
    settings.lookupService = base.toStdString();
    settings.lookupFormat = LookupFormat::Line;
    return settings;
}

// The detached display: a window of its own, without a parent, found among
// the top-level windows by its object name. With two programs open the
// answer would be a guess, so the test stops instead.
inline TFormDisplay& DisplayWindow() {
    TFormDisplay* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* display = qobject_cast<TFormDisplay*>(window);
        if (display == nullptr || display->objectName() != QStringLiteral("FormDisplay")) {
            continue;
        }
        if (found != nullptr) {
            qFatal("two detached displays: which program's is meant?");
        }
        found = display;
    }
    if (found == nullptr) {
        qFatal("no detached display named FormDisplay");
    }
    return *found;
}

// The main window's tray icon, or null where the program runs without one.
inline QSystemTrayIcon* TrayIconOf(const TFormMain& w) {
    return w.findChild<QSystemTrayIcon*>();
}

// The hint the tray icon shows when the pointer rests on it. Only a program
// with a tray has one: build it with Fixture::tray = TrayUse::Always.
inline QString TrayHintShown(const TFormMain& w) {
    const QSystemTrayIcon* tray = TrayIconOf(w);
    if (tray == nullptr) {
        qFatal("no tray icon: the program was built without a tray");
    }
    return tray->toolTip();
}

// The year-graph windows the main window has open, oldest first.
inline std::vector<TFormGraph*> GraphWindowsOpen(const TFormMain& w) {
    const QList<TFormGraph*> open =
        w.findChildren<TFormGraph*>(QStringLiteral("FormGraph"), Qt::FindDirectChildrenOnly);
    return {open.begin(), open.end()};
}

// Duskwheel.ini as the program writes it now (as at its end), read back by
// the core's reader: the settings the program holds, as the next run sees
// them.
inline IniSettings SavedIni(TFormMain& w) {
    if (!w.Write_ini()) {
        qFatal("Duskwheel.ini could not be written");
    }
    return LoadIniSettings(ToFilePath(w.IniPath()));
}

// The window shown, as the program shows it; one that never shows leaves
// nothing to test.
template <typename Window> Window& Shown(Window& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        qFatal("%s never showed", qPrintable(window.objectName()));
    }
    return window;
}

// Runs a menu command of the main window as a click on its item does.
inline void Trigger(const TFormMain& w, const QString& action) {
    Find<QAction>(w, action).trigger();
}

inline QDateEdit& DatePicker(const TFormMain& w) {
    return Find<QDateEdit>(w, QStringLiteral("DatePicker"));
}
inline QCheckBox& Verbose(const TFormMain& w) {
    return Find<QCheckBox>(w, QStringLiteral("CBVerbose"));
}
inline QTimeEdit& TimePicker(const TFormMain& w) {
    return Find<QTimeEdit>(w, QStringLiteral("TimePicker"));
}
inline QPlainTextEdit& Memo(const TFormMain& w) {
    return Find<QPlainTextEdit>(w, QStringLiteral("Memo"));
}
inline QStringList MemoLines(const TFormMain& w) {
    return Memo(w).toPlainText().split(QLatin1Char('\n'));
}

// The report lines a panel or window writes, kept for the test to read.
class RecordingSink : public ReportSink {
  public:
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

inline QString Caption(const TFormMain& w) {
    return Find<QLabel>(w, QStringLiteral("LabelVille")).text();
}

inline const QStringList& PrayerNames() {
    static const QStringList names = {"Fajr", "Chourouk", "Zuhr", "Asr", "Maghrib", "Isha"};
    return names;
}

// The texts of six controls named prefix + prayer (EditFajr, LabelFajr, ...).
template <typename T> QStringList TextsOf(const QObject& window, const QString& prefix) {
    QStringList out;
    for (const QString& name : PrayerNames()) {
        out << Find<T>(window, prefix + name).text();
    }
    return out;
}

inline QStringList FieldTexts(const TFormMain& w) {
    return TextsOf<QLineEdit>(w, QStringLiteral("Edit"));
}

// "Aucune ville sélectionnée (data.cfg)", as the windows show it.
inline QString NoTown() {
    return FromLatin1(duskwheel::NoTownText());
}

} // namespace duskwheel::ui::test
