// "Export to calendar...": the dialog's choices, what it refuses, and the
// command of the main window from the menu item to the file handed to the
// desktop.

#include "dialogs/export_calendar_dialog.h"
#include "main_window/main_window.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// The dialog is looked up as a child of the main window, so it only exists as one while the menu
// command has created it; findChild gives null otherwise.
ExportCalendarDialog* ExportDialog(const TFormMain& w) {
    return w.findChild<ExportCalendarDialog*>();
}

// Each event in the file opens with one CRLF-terminated BEGIN:VEVENT line, so counting that line
// counts the events.
int EventCount(const QByteArray& bytes) {
    return static_cast<int>(bytes.count("BEGIN:VEVENT\r\n"));
}

} // namespace

class ExportCalendarDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void offersTheMonthAndTheFivePrayers() {
        ExportCalendarDialog d;
        d.Preselect(QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("Besan\u00e7on"),
                    QStringLiteral("/data/files"));
        // The default name is built from the chosen folder, the town and the two dates in
        // year-month-day form, and is shown with the platform's separators.
        QCOMPARE(Find<QLabel>(d, QStringLiteral("ExportFile")).text(),
                 QDir::toNativeSeparators(QStringLiteral(
                     "/data/files/Duskwheel_Besan\u00e7on_2026-03-01_2026-03-31.ics")));
        // Before any change, the range is the preselected one, the five prayers come without
        // Chourouk, there is no alarm, and the path stays empty while no file has been picked.
        CalendarExportChoice c = d.Choice();
        QCOMPARE(c.from.year, 2026);
        QCOMPARE(c.to.day, 31);
        QCOMPARE(c.prayers, (std::vector<Prayer>{Fajr, Zuhr, Asr, Maghrib, Isha}));
        QVERIFY(!c.alarmMinutes.has_value());
        QVERIFY(c.path.isEmpty());
        QVERIFY(Find<QPushButton>(d, QStringLiteral("ExportOK")).isEnabled());

        Find<QCheckBox>(d, QStringLiteral("ExportChourouk")).setChecked(true);
        Find<QCheckBox>(d, QStringLiteral("ExportZuhr")).setChecked(false);
        // The minutes box is enabled only while the alarm box is checked, so the value set here
        // counts only with the alarm on.
        auto& minutes = Find<QSpinBox>(d, QStringLiteral("ExportAlarmMinutes"));
        QVERIFY(!minutes.isEnabled());
        Find<QCheckBox>(d, QStringLiteral("ExportAlarm")).setChecked(true);
        QVERIFY(minutes.isEnabled());
        minutes.setValue(20);
        // The default name follows the dates.
        Find<QDateEdit>(d, QStringLiteral("ExportTo")).setDate(QDate(2026, 4, 30));
        QVERIFY(Find<QLabel>(d, QStringLiteral("ExportFile"))
                    .text()
                    .endsWith(QStringLiteral("_2026-03-01_2026-04-30.ics")));
        c = d.Choice();
        // The prayers come back in day order, so Chourouk sits between Fajr and Asr, and the
        // unchecked Zuhr is dropped.
        QCOMPARE(c.prayers, (std::vector<Prayer>{Fajr, Chourouk, Asr, Maghrib, Isha}));
        QCOMPARE(c.alarmMinutes, std::optional<int>(20));
    }

    void refusesWhatCannotBeExported() {
        ExportCalendarDialog d;
        d.Preselect(QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("Paris"),
                    QStringLiteral("/tmp"));
        auto& ok = Find<QPushButton>(d, QStringLiteral("ExportOK"));
        auto& problem = Find<QLabel>(d, QStringLiteral("ExportProblem"));
        auto& from = Find<QDateEdit>(d, QStringLiteral("ExportFrom"));
        auto& to = Find<QDateEdit>(d, QStringLiteral("ExportTo"));
        struct Case {
            QDate from, to;
            const char* says;
        };
        // Each case must disable OK and put its reason in the problem label: a reversed range,
        // then one from 2026-01-01 to 2029-01-02, which spans more than 1096 days.
        const Case cases[] = {
            {QDate(2026, 4, 1), QDate(2026, 3, 31), "the first date comes after the last"},
            {QDate(2026, 1, 1), QDate(2029, 1, 2), "at most 1096 days"},
        };
        for (const Case& c : cases) {
            from.setDate(c.from);
            to.setDate(c.to);
            QVERIFY2(!ok.isEnabled(), c.says);
            QVERIFY2(problem.text().contains(QString::fromLatin1(c.says)),
                     qPrintable(problem.text()));
        }
        // A one-day range, with the first date equal to the last, is accepted and clears the
        // problem text.
        from.setDate(QDate(2026, 3, 1));
        to.setDate(QDate(2026, 3, 1));
        QVERIFY(ok.isEnabled());
        QVERIFY(problem.text().isEmpty());
        // Chourouk is unchecked by default, so clearing these five leaves no prayer at all.
        for (const char* p :
             {"ExportFajr", "ExportZuhr", "ExportAsr", "ExportMaghrib", "ExportIsha"}) {
            Find<QCheckBox>(d, QString::fromLatin1(p)).setChecked(false);
        }
        QVERIFY(!ok.isEnabled());
        QCOMPARE(problem.text(), QStringLiteral("Choose at least one prayer to export."));
    }

    void theMenuCommandWritesAndOpensTheFile() {
        Fixture fx;
        fx.WriteConfig();
        ProgramState state;
        const MainLinks none;
        TFormMain w(state, fx.Services(), none);
        DatePicker(w).setDate(QDate(2026, 3, 15));
        // The first callback finds the dialog to answer once it is shown modally, and the second
        // answers it, here with the alarm on and then OK.
        ModalAnswer answer(
            [&] { return static_cast<QDialog*>(ExportDialog(w)); },
            [&] {
                Find<QCheckBox>(*ExportDialog(w), QStringLiteral("ExportAlarm")).setChecked(true);
                ExportDialog(w)->accept();
            });
        Trigger(w, QStringLiteral("ExportCalendar1"));
        QVERIFY(answer.Shown());
        // With the date picker on 15 March, the default range is the whole month from 1 to 31
        // March, and the file lands in the fixture's folder.
        const QString name = QStringLiteral("Duskwheel_Paris_2026-03-01_2026-03-31.ics");
        QCOMPARE(fx.opened, std::vector<QString>{fx.File(name)});
        QVERIFY(w.statusBar()->currentMessage().contains(name));
        const QByteArray bytes = fx.ReadFile(name);
        // 31 days times the 5 default prayers gives 155 events, and with the alarm on, each event
        // carries one alarm.
        QCOMPARE(EventCount(bytes), 31 * 5); // Paris reaches every time in March
        QCOMPARE(static_cast<int>(bytes.count("BEGIN:VALARM\r\n")), 31 * 5);
        QVERIFY(bytes.contains("UID:20260315-fajr-"));
        QVERIFY(!bytes.contains("-chourouk-"));
        QVERIFY(fx.messages.empty());

        // Without a calendar program the user still learns where the file is.
        fx.openSucceeds = false;
        ModalAnswer again([&] { return static_cast<QDialog*>(ExportDialog(w)); },
                          [&] { ExportDialog(w)->accept(); });
        Trigger(w, QStringLiteral("ExportCalendar1"));
        QVERIFY(again.Shown());
        QCOMPARE(fx.messages.size(), 1u);
        QCOMPARE(fx.messages[0].text, QStringLiteral("The calendar file was written to %1\n"
                                                     "but no program could be started to open it.")
                                          .arg(QDir::toNativeSeparators(fx.File(name))));
    }

    void aFilePickedInTheSaveDialogIsUsed() {
        Fixture fx;
        fx.WriteConfig();
        ProgramState state;
        const MainLinks none;
        TFormMain w(state, fx.Services(), none);
        DatePicker(w).setDate(QDate(2026, 3, 15));
        const QString picked = fx.File(QStringLiteral("ramadan"));
        ModalAnswer answer(
            [&] { return static_cast<QDialog*>(ExportDialog(w)); },
            [&] {
                ExportCalendarDialog& d = *ExportDialog(w);
                // Ending the range on 2 March gives 2 days times 5 prayers, which is the 10 events
                // checked below.
                Find<QDateEdit>(d, QStringLiteral("ExportTo")).setDate(QDate(2026, 3, 2));
                // The save dialog opened by ExportChooseFile is a second modal dialog above the
                // export dialog, so it is found as the active modal widget and answered inside the
                // first answer.
                ModalAnswer save(
                    [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); },
                    [&] {
                        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                        QVERIFY(files != nullptr);
                        files->selectFile(picked);
                        static_cast<QDialog*>(files)->accept();
                    });
                QTest::mouseClick(&Find<QPushButton>(d, QStringLiteral("ExportChooseFile")),
                                  Qt::LeftButton);
                QVERIFY(save.Shown());
                d.accept();
            });
        Trigger(w, QStringLiteral("ExportCalendar1"));
        QVERIFY(answer.Shown());
        // Without an extension the file gets the one calendar programs know.
        QCOMPARE(fx.opened, std::vector<QString>{picked + QStringLiteral(".ics")});
        QCOMPARE(EventCount(fx.ReadFile(QStringLiteral("ramadan.ics"))), 2 * 5);
        // Once a file has been picked, the default-named file is not written as well.
        QVERIFY(
            !QFile::exists(fx.File(QStringLiteral("Duskwheel_Paris_2026-03-01_2026-03-02.ics"))));
    }

    // Rejecting the dialog leaves the folder's entries exactly as before and hands nothing to the
    // desktop.
    void cancelWritesNothing() {
        Fixture fx;
        fx.WriteConfig();
        ProgramState state;
        const MainLinks none;
        TFormMain w(state, fx.Services(), none);
        const QStringList before = fx.Entries();
        ModalAnswer answer([&] { return static_cast<QDialog*>(ExportDialog(w)); },
                           [&] { ExportDialog(w)->reject(); });
        Trigger(w, QStringLiteral("ExportCalendar1"));
        QVERIFY(answer.Shown());
        QCOMPARE(fx.Entries(), before);
        QVERIFY(fx.opened.empty());
    }
};

QTEST_MAIN(ExportCalendarDialogTest)
#include "export_calendar_dialog_test.moc"
