// The main window's Sun, Moon and Hijri commands, run through their menu
// items for the picked date and time, and the picked date's Hijri date in
// the status bar.

#include "ui_test_support.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimeEdit>
#include <QtTest>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// Drives the main window's Sun, Moon and Hijri menu items in a program built by Fixture, and
// checks the verbose switch, the report memo, the recorded messages and the label named HijriDate.
// Each test builds a Program at a chosen instant, may move the date and time pickers, triggers an
// item by its object name and reads the memo back as lines. The order matters: the pickers are set
// before Trigger, and the memo is read only after it shows. HijriStatus returns the current text
// of the HijriDate label.
QString HijriStatus(const TFormMain& w) {
    return Find<QLabel>(w, QStringLiteral("HijriDate")).text();
}

// Paris, the report off, the pickers at a given instant.
struct Program {
    // fx.now is set before MakeProgram, so the program is built with that instant in its pickers.
    Fixture fx;
    // Main() returns a reference into this object, so it is only valid while the Program that made
    // it lives.
    std::unique_ptr<ApplicationWindows> program;
    explicit Program(const QDateTime& now) {
        fx.now = now;
        fx.WriteConfig();
        program = fx.MakeProgram();
    }
    TFormMain& Main() { return program->Main(); }
};

} // namespace

class AstroCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void theFourItemsAreOffered() {
        // Every one of the four actions must be visible, enabled and carry a status tip, so none
        // is hidden in the menu.
        Program p(QDateTime(QDate(2008, 12, 21), QTime(12, 0, 0)));
        for (const char* name :
             {"ButtonCalc_haz", "Kibladirection1", "Moonposition1", "Hidjraconversion1"}) {
            const QAction& item = Find<QAction>(p.Main(), QString::fromLatin1(name));
            QVERIFY2(item.isVisible() && item.isEnabled(), name);
            QVERIFY2(!item.statusTip().isEmpty(), name);
        }
    }

    // Each report command ticks the verbose box, opens the report and writes
    // its lines for the picked instant.
    void eachReportSwitchesTheReportOnAndWrites_data() {
        // item is the QAction's object name, and picked is the instant put into both pickers
        // before it runs.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDateTime>("picked");
        // Lines need not be next to each other, only in this order.
        QTest::addColumn<QStringList>("lines"); // found in this order
        // When last is empty, the memo's final line is not checked.
        QTest::addColumn<QString>("last");
        // Noon in Paris on 21 December 2008 shows as 11 h UT, because TZ is 1 and DST does not
        // apply in winter.
        QTest::newRow("Sun") << "ButtonCalc_haz" << QDateTime(QDate(2008, 12, 21), QTime(12, 0, 0))
                             << QStringList{QString(61, QLatin1Char('_')),
                                            "__ Lieu : France, Paris latitude= 48\u00B051'00\"   "
                                            "longitude=  2\u00B021'00\" Convention 0",
                                            "__ Date : Dimanche 21/12/2008 \u00E0 11 h UT    *DST "
                                            "does not apply*  TZ (include DST)=1",
                                            "T=0.0897182295231619 JC"}
                             << "h=16.8905654738927\u00B0  ie altitude  16\u00B053'26\"";
        // 15:00 in Paris on 19 May 1991 is 13:00 UT, the lunar theory's
        // worked example.
        QTest::newRow("Moon")
            << "Moonposition1" << QDateTime(QDate(1991, 5, 19), QTime(15, 0, 0))
            << QStringList{"__ Date : Dimanche 19/5/1991 \u00E0 13 h UT    *DST "
                           "Applies*  TZ (include DST)=2",
                           "d=-3147.45833333333 days depuis le 1/1/2000 \u00E0 0h",
                           "E1 final=35.6790801768516\u00B0",
                           "RA=133.46160409342\u00B0  ie 133\u00B027'42\""}
            << QString();
        // The expected last line names the same day that the status bar test shows as 3 Rajab
        // 1448.
        QTest::newRow("Hijri") << "Hidjraconversion1"
                               << QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0))
                               << QStringList{"Miladi date =  le Samedi 12 D\u00E9cembre (12) 2026"}
                               << "Hijri date = 3 Rajab (7) 1448";
    }
    void eachReportSwitchesTheReportOnAndWrites() {
        QFETCH(QString, item);
        QFETCH(QDateTime, picked);
        QFETCH(QStringList, lines);
        QFETCH(QString, last);
        // The program starts at 10:00 on 21 December 2008 for every row, so only the picker values
        // decide the report.
        Program p(QDateTime(QDate(2008, 12, 21), QTime(10, 0, 0)));
        TFormMain& w = Shown(p.Main());
        QVERIFY(!Verbose(w).isChecked());
        DatePicker(w).setDate(picked.date());
        TimePicker(w).setTime(picked.time());
        // The memo must be empty before the trigger, so every line found afterwards comes from the
        // command.
        QVERIFY(Memo(w).toPlainText().isEmpty()); // nothing while the report is off

        Trigger(w, item);
        QVERIFY(Verbose(w).isChecked());
        QCOMPARE(w.State().Verbose, 1);
        QTRY_VERIFY(Memo(w).isVisible());
        const QStringList memo = MemoLines(w);
        // Each search starts where the last one matched. An expected line given twice would match
        // the same memo line again, not a second copy.
        qsizetype at = 0;
        for (const QString& line : lines) {
            at = memo.indexOf(line, at);
            QVERIFY2(at >= 0, qPrintable(line));
        }
        // The Moon row leaves last empty, so its final line is not checked.
        if (!last.isEmpty()) {
            QCOMPARE(memo.last(), last);
        }
        // A command that runs normally shows no message box.
        QVERIFY(p.fx.messages.empty());
        // The report stays on for the next command.
        Trigger(w, item);
        QVERIFY(Verbose(w).isChecked());
        // The second run adds lines, so the report is appended to rather than replaced.
        QVERIFY(MemoLines(w).size() > memo.size());
    }

    // The Moon's lines follow the picked instant, not one fixed date.
    void theMoonFollowsThePickedInstant() {
        Program p(QDateTime(QDate(1991, 5, 19), QTime(15, 0, 0)));
        TFormMain& w = p.Main();
        Trigger(w, QStringLiteral("Moonposition1"));
        // This keeps the last RA= line of the May run, for comparison after the date changes.
        const QString may = MemoLines(w).filter(QStringLiteral("RA=")).last();
        // Clearing the memo leaves only the December run's lines in the next read.
        Memo(w).clear();
        // Only the date moves. The time stays at 15:00, which is 14 h UT in December, when TZ is 1
        // and there is no DST.
        DatePicker(w).setDate(QDate(2008, 12, 21));
        Trigger(w, QStringLiteral("Moonposition1"));
        const QStringList december = MemoLines(w);
        QVERIFY(december.contains(
            QStringLiteral("__ Date : Dimanche 21/12/2008 \u00E0 14 h UT    *DST does not apply*  "
                           "TZ (include DST)=1")));
        QVERIFY(december.filter(QStringLiteral("RA=")).last() != may);
    }

    void theStatusBarShowsThePickedHijriDate() {
        Program p(QDateTime(QDate(2008, 12, 21), QTime(10, 0, 0)));
        TFormMain& w = Shown(p.Main());
        // This is the Hijri date of the fixture's 21 December 2008, shown before any picker
        // change.
        QCOMPARE(HijriStatus(w), QStringLiteral("23 Thw al-Hijjah 1429")); // at start-up
        DatePicker(w).setDate(QDate(2026, 12, 12));
        QCOMPARE(HijriStatus(w), QStringLiteral("3 Rajab 1448"));
        // Across a month's start (1 RamaDHaan 1445).
        DatePicker(w).setDate(QDate(2024, 3, 11));
        QCOMPARE(HijriStatus(w), QStringLiteral("1 RamaDHaan 1445"));
        // The reset brings back the start-up value, so it returns to the fixture's instant and not
        // the machine clock.
        Trigger(w, QStringLiteral("Resetdatetonow1"));
        QCOMPARE(HijriStatus(w), QStringLiteral("23 Thw al-Hijjah 1429"));
        // The hints of the controls still show, beside it.
        QStatusTipEvent tip(TimePicker(w).statusTip());
        QCoreApplication::sendEvent(&w, &tip);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Pick a time (for sun position calculation)"));
        QVERIFY(Find<QLabel>(w, QStringLiteral("HijriDate")).isVisible());
    }

    void withoutATownTheSunAndMoonTellWhy() {
        Fixture fx;
        fx.WriteConfig({Paris()}, 5); // a selection outside the list: no town in use
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The start-up messages are dropped, so the two counted below come only from the commands.
        fx.messages.clear();
        for (const char* item : {"ButtonCalc_haz", "Moonposition1"}) {
            Trigger(w, QString::fromLatin1(item));
        }
        // There is one message per refused command, in trigger order.
        QCOMPARE(fx.messages.size(), std::size_t{2});
        QVERIFY(fx.messages[0].text.contains(QStringLiteral("a Sun position report")));
        QVERIFY(fx.messages[1].text.contains(QStringLiteral("a Moon position report")));
        QVERIFY(!Memo(w).toPlainText().contains(QStringLiteral("__ Lieu")));
        // The Hijri date needs no town.
        Trigger(w, QStringLiteral("Hidjraconversion1"));
        // The Hijri conversion still writes its line while the Sun and Moon reports are refused.
        QVERIFY(MemoLines(w).last().startsWith(QStringLiteral("Hijri date = ")));
    }
};

QTEST_MAIN(AstroCommandsTest)
#include "astro_commands_test.moc"
