// The main window: start-up, the picked day, the verbose
// switch, the one-second timer, the commands and the end of the program.

#include "app/date_serial.h"
#include "display/detached_display.h"
#include "display/display_options_window.h"
#include "editor_test_support.h"
#include "editors/convention_editor.h"
#include "main_window/main_window.h"
#include "ui_test_support.h"
#include "widgets/elided_label.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// Collects the texts of the detached display's labels matched by "Label"; the tests compare the
// result with six-entry lists (six empty strings without a town, the six Paris times otherwise),
// so it holds one text per time.
QStringList DisplayTimes() {
    return TextsOf<QLabel>(DisplayWindow(), QStringLiteral("Label"));
}

// Reads one named label of the detached display, such as "LabelHeure" (the clock) or "LabelVille"
// (the caption).
QString DisplayText(const char* label) {
    return Find<QLabel>(DisplayWindow(), QString::fromLatin1(label)).text();
}

// Looks up a child widget of the main window by its object name, such as "PanelTimes" or
// "PanelTop".
QWidget& Panel(const TFormMain& w, const char* name) {
    return Find<QWidget>(w, QString::fromLatin1(name));
}

// The window fits its content: the last panel shown (the report, or the
// times panel without it) ends where the status bar begins, with no band
// between them, and without the report the window cannot be stretched.
QString FitsContent(TFormMain& w) {
    // The last widget above the status bar depends on the mode: the report when it is visible,
    // otherwise the times panel.
    QWidget& last = Memo(w).isVisible() ? static_cast<QWidget&>(Memo(w)) : Panel(w, "PanelTimes");
    // The widget's bottom edge, mapped into the window's coordinates so it can be compared with
    // the status bar's top.
    const int bottom = last.mapTo(&w, QPoint(0, last.height())).y();
    const int statusTop = w.statusBar()->geometry().top();
    // Exact equality: a gap of a single pixel fails. For example, a bottom at 200 against a status
    // bar at 202 gives "content ends at 200, the status bar begins at 202".
    if (bottom != statusTop) {
        return QStringLiteral("content ends at %1, the status bar begins at %2")
            .arg(bottom)
            .arg(statusTop);
    }
    // In compact mode the maximum height must equal the current height, so the window cannot be
    // dragged taller; with the report shown this check is skipped.
    if (!Memo(w).isVisible() && w.maximumHeight() != w.height()) {
        return QStringLiteral("a compact window that can grow to %1").arg(w.maximumHeight());
    }
    // An empty string means the window fits; callers compare with QString() or pass a non-empty
    // result as the failure text.
    return {};
}

// Nine lines: town, day name, date, a separator, then five named times, one fewer than the six
// fields of the main window.
const QString kParisHint = QStringLiteral("Paris\nDimanche\n21/12/2008\n__________\n"
                                          "Fajr 06:45\nZuhr 12:49\nAsr 14:40\n"
                                          "Maghrib 16:56\nIsha 18:46");

// Answers the question about unsaved towns and conventions when it comes.
class UnsavedAnswer {
  public:
    // The finder and the action both look the box up again by name, and both capture w by
    // reference, so the window must outlive this object; act is moved into the action's lambda.
    UnsavedAnswer(TFormMain& w, std::function<void(QMessageBox&)> act)
        : answer_([&w] { return Box(w); }, [&w, act = std::move(act)] { act(*Box(w)); }) {}
    // True once the watched box has appeared and been answered; tests read it after the command
    // that should or should not ask.
    bool Shown() const { return answer_.Shown(); }

  private:
    // findChild returns nullptr while no box with this object name exists.
    static QMessageBox* Box(TFormMain& w) {
        return w.findChild<QMessageBox*>(QStringLiteral("UnsavedChangesBox"));
    }
    ModalAnswer answer_;
};

// A town added in the town window and left there, not saved.
bool AddLyonUnsaved(TFormMain& w) {
    // Returns InTowns' result, which the tests require to be true before going on.
    return InTowns(w, [](TFormTowns& t) {
        Find<QLineEdit>(t, "EditTownName").setText(QStringLiteral("Lyon"));
        Find<QLineEdit>(t, "IDC_latitude").setText(QStringLiteral("45.76"));
        Find<QPushButton>(t, "ButtonAdd").click();
        // Closing the town window with reject leaves Lyon in memory but not in data.cfg, which is
        // the unsaved state the closing and loading tests start from.
        t.reject();
    });
}

// Opens the convention window through its menu command and runs act inside it; returns whether the
// window was actually shown.
bool InSettings(TFormMain& w, const std::function<void(TFormSettings&)>& act) {
    // The window is fetched before the command, so the answer can be tied to that very dialog.
    TFormSettings& settings = ConventionWindow(w);
    // The answer is set up before Trigger, because the command is the one that opens the window.
    ModalAnswer answer(&settings, [&] { act(settings); });
    Trigger(w, QStringLiteral("Settings1"));
    return answer.Shown();
}

} // namespace

// Each private slot is one QtTest case; every case builds its own Fixture and program, so no state
// passes from one case to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpWithAValidDataCfg() {
        Fixture fx;
        fx.WriteConfig();
        fx.tray = TrayUse::Always; // the hint as its icon shows it
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();

        // No message box at all for a well-formed data.cfg.
        QVERIFY(fx.messages.empty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Duskwheel calculation"));
        // Today (the clock's date) in the pickers, the state and the fields.
        QCOMPARE(DatePicker(w).date(), QDate(2008, 12, 21));
        // The fixture's default clock reads 21/12/2008 10:11:12; the pickers, the state's date and
        // the Paris fields all follow it.
        QCOMPARE(TimePicker(w).time(), QTime(10, 11, 12));
        QCOMPARE(int(w.State().Year), 2008);
        QCOMPARE(int(w.State().Month), 12);
        QCOMPARE(int(w.State().Day), 21);
        QCOMPARE(FieldTexts(w), ParisDecember21());
        QCOMPARE(Caption(w), kParisCaption);
        // Verbose off: the small window, no report.
        QVERIFY(!Verbose(w).isChecked());
        QCOMPARE(w.State().Verbose, 0);
        QVERIFY(Memo(w).isHidden());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(FitsContent(w), QString());
        // Until the first tick: the tray hint is the name, the refresh date 0.
        QCOMPARE(TrayHintShown(w), QStringLiteral("Duskwheel"));
        // LastRefreshDate stays 0 until Timer1Timer runs, which is how a first tick knows it must
        // compute.
        QCOMPARE(w.State().LastRefreshDate, 0.0);
        // The name tables, the ini path, the transcript beside data.cfg.
        QVERIFY(w.State().DayName(4) == "Vendredi");
        QVERIFY(w.State().DayName(6) == "Dimanche");
        // Ramadan is the ninth Hijri month, found here at index 8, so the month table is
        // zero-based.
        QVERIFY(w.State().HijriMonthName(8) == "RamaDHaan");
        QCOMPARE(w.IniPath(), fx.File("Duskwheel.ini"));
        // The start-up read writes a transcript of data.cfg into the same directory.
        QVERIFY(QFile::exists(fx.File("read_echo.cfg")));
        QVERIFY(w.State().HasTown());
    }

    void startUpWithVerboseStoredInDataCfg() {
        Fixture fx;
        // The arguments are the towns, the selected index and the verbose flag; here verbose is
        // stored as 1.
        fx.WriteConfig({Paris()}, 0, 1);
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());

        QVERIFY(Verbose(w).isChecked());
        QCOMPARE(w.State().Verbose, 1);
        // QTRY because the report's height is only settled once the layout has run in the event
        // loop.
        QTRY_COMPARE(Memo(w).height(), TFormMain::kVerboseReportHeight);
        QCOMPARE(FitsContent(w), QString());
        // The newest lines in view.
        QScrollBar* bar = Memo(w).verticalScrollBar();
        // A maximum above 0 means the report overflows the panel, so the check that the bar sits
        // at its maximum actually means something.
        QVERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        // The echo of data.cfg, then the start-up computation's report, its
        // Latin-1 text shown as the letters it means.
        const QString report = Memo(w).toPlainText();
        QVERIFY(report.startsWith(QStringLiteral("Lieu actuel : \nLieu : France, Paris\n")));
        QVERIFY(report.contains(QStringLiteral("Passage au m\u00E9ridien (Zuhr)=")));
        QVERIFY(report.contains(QStringLiteral(" 48\u00B051'00\"")));
        QVERIFY(report.contains(QStringLiteral("3rd iter \u00E0 ")));
        QVERIFY(report.contains(QStringLiteral("__ Date : Dimanche 21/12/2008")));
    }

    void startUpWithoutDataCfg() {
        Fixture fx;
        fx.tray = TrayUse::Always; // the hint as its icon shows it
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();

        // Exactly one message: the open error naming the full path of the missing data.cfg.
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QCOMPARE(fx.messages[0].text,
                 QStringLiteral("File open error ") + QDir(fx.Dir()).filePath("data.cfg"));
        QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
        QVERIFY(!w.State().HasTown());
        // No times presented as a town's: empty fields, a caption that says so.
        QCOMPARE(FieldTexts(w), QStringList(6, QString()));
        QCOMPARE(Caption(w), NoTown());
        // A tick without a town still runs the clock, and leaves the six times empty.
        w.Timer1Timer();
        QCOMPARE(DisplayText("LabelHeure"), QStringLiteral("10:11:12"));
        QCOMPARE(DisplayText("LabelVille"), NoTown());
        QCOMPARE(DisplayTimes(), QStringList(6, QString()));
        QCOMPARE(TrayHintShown(w), QStringLiteral("Duskwheel\n") + NoTown());
        // Commands go on working without a town.
        DatePicker(w).setDate(QDate(2009, 1, 1));
        Trigger(w, "Oneday1");
        Trigger(w, "Resetdatetonow1");
        QCOMPARE(FieldTexts(w), QStringList(6, QString()));
        // Day is 21 again because "Reset date to now" went back to the clock's date after 1/1/2009
        // was picked.
        QCOMPARE(int(w.State().Day), 21);
    }

    void startUpWithTheSelectionOutOfRange() {
        Fixture fx;
        // Index 3 with a single town: the load reports it and ends up in the same no-town state as
        // a missing file.
        fx.WriteConfig({Paris()}, 3);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QCOMPARE(fx.messages[0].text, QStringLiteral("Selected town out of range"));
        QVERIFY(!w.State().HasTown());
        QCOMPARE(FieldTexts(w), QStringList(6, QString()));
        QCOMPARE(Caption(w), NoTown());
    }

    void pickingADateRecomputesTheFieldsAndTheCaption() {
        Fixture fx;
        fx.WriteConfig();
        // The clock is moved away from 21/12/2008 so the start-up fields differ from the Paris
        // list that the picker will bring.
        fx.now = QDateTime(QDate(2009, 3, 10), QTime(8, 0, 0));
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.Timer1Timer(); // the display shows today
        const QStringList today = DisplayTimes();
        QVERIFY(FieldTexts(w) != ParisDecember21());

        // Setting the date fires the picker's change and recomputes the fields at once, with no
        // tick needed.
        DatePicker(w).setDate(QDate(2008, 12, 21));
        QCOMPARE(FieldTexts(w), ParisDecember21());
        QCOMPARE(Caption(w), kParisCaption);
        QCOMPARE(int(w.State().Day), 21);
        QCOMPARE(int(w.State().Month), 12);
        QCOMPARE(int(w.State().Year), 2008);
        // The detached display keeps today's.
        QCOMPARE(DisplayTimes(), today);
        // The display's caption keeps the clock's day, written d/M/yyyy without leading zeros.
        QVERIFY(DisplayText("LabelVille").endsWith(QStringLiteral("10/3/2009")));
    }

    void theDatePickerKeepsToTheSolarModelsRange() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The picker's range is 1/3/1900 to 28/2/2100.
        QCOMPARE(DatePicker(w).minimumDate(), QDate(1900, 3, 1));
        QCOMPARE(DatePicker(w).maximumDate(), QDate(2100, 2, 28));
        // QDateEdit clamps a date below its minimum to the minimum, and the state follows the
        // clamped date (Year 1900), so the clamp goes through the same recomputation as a pick.
        DatePicker(w).setDate(QDate(1850, 1, 1));
        QCOMPARE(DatePicker(w).date(), QDate(1900, 3, 1));
        QCOMPARE(int(w.State().Year), 1900);
        QCOMPARE(DatePicker(w).displayFormat(), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(TimePicker(w).displayFormat(), QStringLiteral("HH:mm:ss"));
    }

    void theTimePickerAloneChangesNothing() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const QStringList fields = FieldTexts(w);
        const QString caption = Caption(w);
        const DayTimes day = w.State().Times;

        // The time is kept only for the sun-position command: both the final and the raw day times
        // must be equal to the ones before.
        TimePicker(w).setTime(QTime(23, 30, 0));
        QCOMPARE(TimePicker(w).time(), QTime(23, 30, 0));
        QCOMPARE(FieldTexts(w), fields);
        QCOMPARE(Caption(w), caption);
        QVERIFY(w.State().Times.final == day.final);
        QVERIFY(w.State().Times.raw == day.raw);
    }

    // The report opens at its designed 420 pixels under the panels and
    // closes to leave only the top bar and the times panel, whole; in both
    // modes the window ends where its content does.
    void theVerboseSwitchSetsTheHeightsAndKeepsTheReport() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        QVERIFY(!Memo(w).isVisible());
        QCOMPARE(FitsContent(w), QString());
        // The compact height is the reference; the report must add exactly 420 pixels to it, and
        // closing it must give back that same height.
        const int compact = w.height();

        Verbose(w).setChecked(true);
        QCOMPARE(w.State().Verbose, 1);
        QTRY_COMPARE(Memo(w).height(), 420);
        QCOMPARE(w.height(), compact + 420);
        QVERIFY(Memo(w).isVisible());
        QCOMPARE(FitsContent(w), QString());
        // The panels stay whole above the report.
        QVERIFY(Panel(w, "PanelTimes").height() >= TFormMain::kTimesPanelHeight);
        QVERIFY(Panel(w, "PanelTop").height() >= TFormMain::kTopBarHeight);

        // A day report written while the report is open, to check that hiding keeps the text.
        Trigger(w, "Oneday1");
        const QString report = Memo(w).toPlainText();
        QVERIFY(!report.isEmpty());

        Verbose(w).setChecked(false);
        QCOMPARE(w.State().Verbose, 0);
        QTRY_COMPARE(w.height(), compact);
        QVERIFY(!Memo(w).isVisible());
        // Hiding the report does not clear it.
        QCOMPARE(Memo(w).toPlainText(), report);
        QCOMPARE(FitsContent(w), QString());

        Verbose(w).setChecked(true);
        QTRY_COMPARE(Memo(w).height(), 420);
        QCOMPARE(w.height(), compact + 420);
        // Reopening appends a fresh day report after a newline, so the old text stays as a prefix.
        QVERIFY(Memo(w).toPlainText().startsWith(report + '\n'));
    }

    // Open, the report is as wide as its lines (the Sun's are the longest):
    // nothing to scroll sideways. Closed, the window takes its width back.
    void theReportHasTheRoomItNeeds() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        const int narrow = w.width();
        Verbose(w).setChecked(true);
        // The sun-position report holds the longest lines, so it is used to test the width.
        Trigger(w, "ButtonCalc_haz");
        QVERIFY(Memo(w).toPlainText().contains(QStringLiteral("Soleil Longitude")));
        QTRY_VERIFY(w.width() > narrow);
        int widest = 0;
        const QFontMetrics fm(Memo(w).font());
        // The widest line in the report's font must fit in the viewport, which also leaves the
        // horizontal scroll bar with nothing to scroll (maximum 0).
        for (const QString& line : MemoLines(w)) {
            widest = std::max(widest, fm.horizontalAdvance(line));
        }
        QVERIFY2(
            widest <= Memo(w).viewport()->width(),
            qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(Memo(w).viewport()->width())));
        QCOMPARE(Memo(w).horizontalScrollBar()->maximum(), 0);
        // The widened window must still end within the screen's usable area.
        QVERIFY(w.frameGeometry().right() <= w.screen()->availableGeometry().right());
        Verbose(w).setChecked(false);
        QTRY_COMPARE(w.width(), narrow);
    }

    // Ticked, the report shows the picked day at once; the commands that
    // open it for a report of their own add no day report before it.
    void tickingVerboseShowsThePickedDay() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // A date other than the clock's, so the report is known to follow the picker and not
        // today.
        DatePicker(w).setDate(QDate(2009, 6, 21));
        const QStringList june = FieldTexts(w);
        Verbose(w).setChecked(true);
        QStringList lines = MemoLines(w);
        // A day report starts with 61 underscores and the town line, and ends with 37 underscores.
        QCOMPARE(lines.at(0), QString(61, QLatin1Char('_')));
        QCOMPARE(lines.at(1), QStringLiteral("Lieu : France, Paris"));
        QVERIFY(lines.contains(QStringLiteral(" at Date=21/6/2009   TZ=2")));
        QCOMPARE(lines.last(), QString(37, QLatin1Char('_')));
        QCOMPARE(FieldTexts(w), june);
        // Off and on again: the day once more, after an empty line.
        const int before = static_cast<int>(lines.size());
        Verbose(w).setChecked(false);
        Verbose(w).setChecked(true);
        lines = MemoLines(w);
        // The second report has as many lines as the first, plus one empty separator: with 30
        // lines first, 61 in all, with the blank at index 30 and the next header at 31.
        QCOMPARE(static_cast<int>(lines.size()), 2 * before + 1);
        QCOMPARE(lines.at(before), QString());
        QCOMPARE(lines.at(before + 1), QString(61, QLatin1Char('_')));

        // A second program with verbose off, to see what the sun-position command does by itself.
        Fixture quiet;
        quiet.WriteConfig();
        auto other = quiet.MakeProgram();
        TFormMain& v = other->Main();
        Trigger(v, "ButtonCalc_haz");
        // The command ticks Verbose itself to show its report, and no day report comes before that
        // report.
        QVERIFY(Verbose(v).isChecked());
        QVERIFY(!Memo(v).toPlainText().isEmpty());
        QVERIFY(!Memo(v).toPlainText().contains(QStringLiteral("Mawakit Salat")));
    }

    // Whatever the style and the font draw the bars and the controls with,
    // the window fits them: no band above the status bar, nothing cut.
    void theWindowFitsItsContentOnAnyStyle() {
        const QString styleBefore = QApplication::style()->name();
        const QFont fontBefore = QApplication::font();
        // Every installed style at 8, 10 and 16 points, each with a fresh program; the style and
        // the font are put back after the loop.
        for (const QString& styleName : QStyleFactory::keys()) {
            for (const int points : {8, 10, 16}) {
                QApplication::setStyle(QStyleFactory::create(styleName));
                QFont font = fontBefore;
                font.setPointSize(points);
                QApplication::setFont(font);
                Fixture fx;
                fx.WriteConfig();
                auto program = fx.MakeProgram();
                TFormMain& w = Shown(program->Main());
                // Failure texts name the combination, such as "Fusion, 10 pt".
                const QString where = QStringLiteral("%1, %2 pt").arg(styleName).arg(points);
                // Off, on and off again checks the way back to compact mode as well as the
                // opening.
                for (const bool verbose : {false, true, false}) {
                    Verbose(w).setChecked(verbose);
                    // A short wait lets the resize and the relayout happen before anything is
                    // measured.
                    QTest::qWait(20);
                    QVERIFY2(FitsContent(w).isEmpty(), qPrintable(where + ": " + FitsContent(w)));
                    for (QLineEdit* field : Panel(w, "PanelTimes").findChildren<QLineEdit*>()) {
                        // Only the time fields, whose names start with "Edit", have to be as tall
                        // as their size hint.
                        if (field->objectName().startsWith(QStringLiteral("Edit"))) {
                            QVERIFY2(field->height() >= field->sizeHint().height(),
                                     qPrintable(where + ": " + field->objectName()));
                        }
                    }
                }
                // The top bar must be no shorter than its minimum size hint, so none of its
                // controls is cut.
                QVERIFY2(Panel(w, "PanelTop").height() >=
                             Panel(w, "PanelTop").minimumSizeHint().height(),
                         qPrintable(where));
            }
        }
        QApplication::setStyle(QStyleFactory::create(styleBefore));
        QApplication::setFont(fontBefore);
    }

    // A report appended scrolls the panel to its newest line, also when the
    // user had scrolled up to read an earlier one.
    void theReportShowsItsNewestLines() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        Verbose(w).setChecked(true);
        QScrollBar* bar = Memo(w).verticalScrollBar();
        Trigger(w, "Oneday1");
        QVERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());

        // Stands for a user who scrolled to the top; a later report must still bring the newest
        // line into view.
        bar->triggerAction(QAbstractSlider::SliderToMinimum); // the user reads the top
        QCOMPARE(bar->value(), 0);
        Trigger(w, "Oneday1");
        QTRY_COMPARE(bar->value(), bar->maximum());
        const QTextBlock last = Memo(w).document()->lastBlock();
        // A point 4 pixels inside the viewport's bottom-left corner lands in the last text block,
        // which shows that the last line is on screen and not only that the bar is at its maximum.
        QVERIFY(Memo(w).cursorForPosition(QPoint(4, Memo(w).viewport()->height() - 4)).block() ==
                last);
    }

    void aTickFillsTheDisplayTheCaptionAndTheNineLineTrayHint() {
        Fixture fx;
        fx.WriteConfig();
        fx.tray = TrayUse::Always; // the hint as its icon shows it
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // Before the first tick the display shows its placeholders, "00:00" and "Ville".
        QCOMPARE(DisplayText("LabelHeure"), QStringLiteral("00:00"));
        QCOMPARE(DisplayText("LabelVille"), QStringLiteral("Ville"));

        w.Timer1Timer();
        QCOMPARE(DisplayText("LabelHeure"), QStringLiteral("10:11:12"));
        QCOMPARE(DisplayText("LabelVille"), kParisCaption);
        QCOMPARE(DisplayTimes(), ParisDecember21());
        QCOMPARE(TrayHintShown(w), kParisHint);
        QCOMPARE(TrayHintShown(w).split(QLatin1Char('\n')).size(), 9);
        // The refresh date is stored as a serial day number; converted back, it gives the tick's
        // day.
        QCOMPARE(DateOfSerial(w.State().LastRefreshDate), QDate(2008, 12, 21));

        // The clock only, within the same day.
        fx.now = QDateTime(QDate(2008, 12, 21), QTime(9, 5, 7));
        // Same day: only the clock label changes, and the times are not computed again.
        w.Timer1Timer();
        QCOMPARE(DisplayText("LabelHeure"), QStringLiteral("09:05:07"));
    }

    void crossingMidnightRecomputesForTheNewDayOnly() {
        Fixture fx;
        fx.WriteConfig();
        fx.now = QDateTime(QDate(2008, 12, 20), QTime(23, 59, 58));
        fx.tray = TrayUse::Always; // the hint as its icon shows it
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The main window shows June while the display and the tray follow the clock.
        DatePicker(w).setDate(QDate(2008, 6, 21)); // the user looks at June
        const QStringList june = FieldTexts(w);
        const QString juneCaption = Caption(w);
        // With verbose on, each computation adds lines, so the report's block count tells whether
        // a tick computed.
        Verbose(w).setChecked(true); // every recomputation writes its report

        // The first tick always computes, since the refresh date is still 0, and it moves the
        // state's day to the clock's 20th even though the picker shows June.
        w.Timer1Timer();
        QVERIFY(TrayHintShown(w).startsWith(QStringLiteral("Paris\nSamedi\n20/12/2008\n")));
        QCOMPARE(int(w.State().Day), 20);

        fx.now = QDateTime(QDate(2008, 12, 20), QTime(23, 59, 59));
        int lines = Memo(w).document()->blockCount();
        w.Timer1Timer();
        // Same day, one second later: the block count does not move.
        QCOMPARE(Memo(w).document()->blockCount(), lines); // same day: no computation
        QCOMPARE(DisplayText("LabelHeure"), QStringLiteral("23:59:59"));

        fx.now = QDateTime(QDate(2008, 12, 21), QTime(0, 0, 0));
        // The date changes at midnight, so this tick computes for the 21st.
        w.Timer1Timer();
        QVERIFY(Memo(w).document()->blockCount() > lines);
        QCOMPARE(DisplayText("LabelHeure"), QStringLiteral("00:00:00"));
        QCOMPARE(TrayHintShown(w), kParisHint);
        QCOMPARE(DisplayTimes(), ParisDecember21());
        QCOMPARE(DisplayText("LabelVille"), kParisCaption);
        QCOMPARE(int(w.State().Day), 21);
        // The main window keeps the picked date's times.
        QCOMPARE(FieldTexts(w), june);
        QCOMPARE(Caption(w), juneCaption);

        fx.now = QDateTime(QDate(2008, 12, 21), QTime(0, 0, 1));
        lines = Memo(w).document()->blockCount();
        w.Timer1Timer();
        QCOMPARE(Memo(w).document()->blockCount(), lines);
        QCOMPARE(TrayHintShown(w), kParisHint);
    }

    void exitWritesDuskwheelIni() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.show();
        // The ini file does not exist before, so its presence afterwards shows the exit wrote it.
        QVERIFY(!QFile::exists(fx.File("Duskwheel.ini")));
        Trigger(w, "Exit1");
        QVERIFY(!w.isVisible());
        // The exit command hides the window and leaves it marked as closing, with no message.
        QVERIFY(w.IsClosing());
        QVERIFY(fx.ReadFile("Duskwheel.ini").contains("[Display]"));
        QVERIFY(fx.messages.empty());
    }

    // Towns or conventions changed and not saved: closing asks. "Save"
    // writes data.cfg and closes, "Discard" closes without writing, "Cancel"
    // (or Escape) keeps the program running with the changes.
    void closingWithUnsavedChangesAsks_data() {
        // The answer is stored as an int for the data table and turned back into a StandardButton
        // when the button is clicked.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("save") << int(QMessageBox::Save) << true << true;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    }
    void closingWithUnsavedChangesAsks() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        const QByteArray before = fx.ReadFile("data.cfg");
        QVERIFY(AddLyonUnsaved(w));
        QString asked;
        // Records the question's main text and clicks the row's button.
        UnsavedAnswer reply(w, [&](QMessageBox& box) {
            asked = box.text();
            box.button(QMessageBox::StandardButton(answer))->click();
        });
        Trigger(w, "Exit1");
        QVERIFY(reply.Shown());
        QCOMPARE(asked, QStringLiteral("The towns or conventions have changed since data.cfg was "
                                       "last read or saved."));
        QCOMPARE(w.isVisible(), !closes);
        QCOMPARE(w.IsClosing(), closes);
        // data.cfg's bytes differ from before only when Save was chosen.
        QCOMPARE(fx.ReadFile("data.cfg") != before, written);
        QVERIFY(fx.messages.empty());
        if (written) {
            // The first program is destroyed before a second one reads the saved data.cfg, which
            // must then hold Paris and then Lyon.
            program.reset();
            auto again = fx.MakeProgram();
            QCOMPARE(again->State().TownList.size(), std::size_t{2});
            QVERIFY(again->State().TownList[1].Name == "Lyon");
        }
    }

    // "Load configuration" replaces the towns in memory: the same question
    // first, and Cancel keeps what was edited.
    void loadingWithUnsavedChangesAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("townsAfter");
        QTest::addColumn<bool>("written");
        // After Save the reload reads the file that now holds Lyon (2 towns); Discard rereads the
        // original (1 town); Cancel skips the reload and keeps the edited 2.
        QTest::newRow("save") << int(QMessageBox::Save) << 2 << true;
        QTest::newRow("discard") << int(QMessageBox::Discard) << 1 << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << 2 << false;
    }
    void loadingWithUnsavedChangesAsks() {
        QFETCH(int, answer);
        QFETCH(int, townsAfter);
        QFETCH(bool, written);
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        const QByteArray before = fx.ReadFile("data.cfg");
        QVERIFY(AddLyonUnsaved(w));
        QString asked;
        UnsavedAnswer reply(w, [&](QMessageBox& box) {
            // For loading, the informative text carries the question, and it ends with "before
            // reading it again?".
            asked = box.informativeText();
            box.button(QMessageBox::StandardButton(answer))->click();
        });
        Trigger(w, "Loadconfiguration1");
        QVERIFY(reply.Shown());
        QVERIFY2(asked.endsWith(QStringLiteral("before reading it again?")), qPrintable(asked));
        QCOMPARE(w.State().TownList.size(), std::size_t(townsAfter));
        QCOMPARE(fx.ReadFile("data.cfg") != before, written);
        // Loading never closes the window, whatever the answer.
        QVERIFY(w.isVisible());
    }

    // No question where there is nothing to lose: a change typed back by
    // hand, another town chosen, or a termination signal, when nobody may be
    // there to answer.
    void closingWithoutAQuestion_data() {
        QTest::addColumn<bool>("undone");
        // In the first row the angle is changed and then typed back; in the second a real change
        // stays and the program is ended as on a termination signal.
        QTest::newRow("a change typed back") << true;
        QTest::newRow("ended by a signal") << false;
    }
    void closingWithoutAQuestion() {
        QFETCH(bool, undone);
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        const QByteArray before = fx.ReadFile("data.cfg");
        // The Fajr angle is set to 15 and stored; in the first row it goes back to 18 and is
        // stored again.
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            Find<QLineEdit>(s, "EditFajrTwilightAngle").setText(QStringLiteral("15"));
            Find<QPushButton>(s, "ID_Modify").click();
            if (undone) {
                Find<QLineEdit>(s, "EditFajrTwilightAngle").setText(QStringLiteral("18"));
                Find<QPushButton>(s, "ID_Modify").click();
            }
        }));
        // A value typed back leaves no unsaved change, so the check compares with the values
        // loaded, not with a flag set by each store.
        QCOMPARE(w.State().HasUnsavedChanges(), !undone);
        // The answer would click Cancel, so a question shown would keep the window open; both its
        // absence and the hidden window are checked.
        UnsavedAnswer reply(w, [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
        if (undone) {
            Trigger(w, "Exit1");
        } else {
            // Closes the way a termination signal does: no question, even with a change pending,
            // and data.cfg left as it was.
            w.CloseUnasked();
        }
        QVERIFY(!reply.Shown());
        QVERIFY(!w.isVisible());
        QCOMPARE(fx.ReadFile("data.cfg"), before);
    }

    // A save that fails keeps the program open with the changes; the user
    // may then drop them.
    void aFailedSaveAtTheEndKeepsTheProgramOpen() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        const QByteArray before = fx.ReadFile("data.cfg");
        // Changes Paris's latitude to 49 and stores it, leaving an unsaved change.
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            Find<QLineEdit>(t, "IDC_latitude").setText(QStringLiteral("49"));
            Find<QPushButton>(t, "ButtonModify").click();
            t.reject();
        }));
        // The disk is full: a file-size limit of a few bytes stands in for it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t previous = limit.rlim_cur;
        // 8 bytes, far below any real data.cfg, so the save cannot finish.
        limit.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &limit);
        {
            UnsavedAnswer save(w, [](QMessageBox& box) { box.button(QMessageBox::Save)->click(); });
            Trigger(w, "Exit1");
            QVERIFY(save.Shown());
        }
        // The old limit comes back before the files are read and before any later writes.
        limit.rlim_cur = previous;
        setrlimit(RLIMIT_FSIZE, &limit);
        QVERIFY(w.isVisible());
        QVERIFY(!w.IsClosing());
        // One error message that names data.cfg; the window stays open and not closing.
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QVERIFY(fx.messages[0].text.contains(fx.File("data.cfg")));
        // The failed save left data.cfg as it was, not cut to 8 bytes.
        QCOMPARE(fx.ReadFile("data.cfg"), before);
        UnsavedAnswer discard(w,
                              [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); });
        Trigger(w, "Exit1");
        QVERIFY(discard.Shown());
        QVERIFY(!w.isVisible());
    }

    void theCloseBoxWritesDuskwheelIni() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        // As the window manager's close box does.
        QVERIFY(w.windowHandle() != nullptr);
        // Closing the platform window goes through the same close path as the close box.
        w.windowHandle()->close();
        // QTRY because the close is handled through events; the ini file then holds the "[COM
        // GPS]" section.
        QTRY_VERIFY(QFile::exists(fx.File("Duskwheel.ini")));
        QVERIFY(fx.ReadFile("Duskwheel.ini").contains("[COM GPS]"));
    }

    void oneDayWithVerboseAppendsAnEmptyLineThenTheReport() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // Ticking verbose already wrote one day report, whose line count is used as the reference.
        Verbose(w).setChecked(true);
        QStringList lines = MemoLines(w);
        const int before = static_cast<int>(lines.size());
        Trigger(w, "Oneday1");
        lines = MemoLines(w);
        // The day command appends the same report again after one empty line, so the total is
        // twice the reference plus one.
        QCOMPARE(static_cast<int>(lines.size()), 2 * before + 1);
        QCOMPARE(lines.at(before), QString());
        QCOMPARE(lines.at(before + 1), QString(61, QLatin1Char('_')));
        QCOMPARE(lines.at(before + 2), QStringLiteral("Lieu : France, Paris"));
        QCOMPARE(lines.last(), QString(37, QLatin1Char('_')));
        QCOMPARE(FieldTexts(w), ParisDecember21());

        // Without verbose: nothing is appended.
        Verbose(w).setChecked(false);
        const QString report = Memo(w).toPlainText();
        // With verbose off, the day command recomputes the fields but adds nothing to the hidden
        // report.
        Trigger(w, "Oneday1");
        QCOMPARE(Memo(w).toPlainText(), report);
    }

    void resetDateToNowPicksTodayAgain() {
        Fixture fx;
        fx.WriteConfig();
        fx.now = QDateTime(QDate(2009, 3, 10), QTime(8, 0, 0));
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The fields for 10/3/2009, which the reset must bring back.
        const QStringList today = FieldTexts(w);
        DatePicker(w).setDate(QDate(2008, 12, 21));
        TimePicker(w).setTime(QTime(1, 2, 3));
        QCOMPARE(FieldTexts(w), ParisDecember21());

        fx.now = QDateTime(QDate(2009, 3, 10), QTime(8, 30, 0));
        // The reset reads the clock again (now 8:30), sets both pickers from it and recomputes.
        Trigger(w, "Resetdatetonow1");
        QCOMPARE(DatePicker(w).date(), QDate(2009, 3, 10));
        QCOMPARE(TimePicker(w).time(), QTime(8, 30, 0));
        QCOMPARE(FieldTexts(w), today);
        QVERIFY(Caption(w).endsWith(QStringLiteral("le Mardi 10/3/2009")));
    }

    void loadConfigurationReadsAgainAndRecomputes() {
        Fixture fx;
        fx.WriteConfig();
        fx.now = QDateTime(QDate(2009, 3, 10), QTime(8, 0, 0));
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // A date far from the clock's, to see that loading resets it.
        DatePicker(w).setDate(QDate(2008, 1, 1));

        TownData makkah{"Saudi_Arabia", "Makkah", 39.83, 21.42, 3, 0, 0};
        // A new data.cfg with Makkah selected and verbose stored as 1.
        fx.WriteConfig({Paris(), makkah}, 1, 1);
        fx.now = QDateTime(QDate(2008, 12, 21), QTime(6, 0, 0));
        Trigger(w, "Loadconfiguration1");
        QVERIFY(fx.messages.empty());
        QVERIFY(Verbose(w).isChecked());
        QCOMPARE(w.State().Verbose, 1);
        // Loading sets the picker back to the clock's date, here the moved clock's 21/12/2008.
        QCOMPARE(DatePicker(w).date(), QDate(2008, 12, 21));
        QCOMPARE(Caption(w), QStringLiteral("Saudi_Arabia, Makkah  le Dimanche 21/12/2008"));
        QVERIFY(FieldTexts(w) != ParisDecember21());
        QVERIFY(Memo(w).toPlainText().contains(QStringLiteral("Lieu : Saudi_Arabia, Makkah")));
    }

    void aFailedLoadShowsNoTownRatherThanAStaleOne() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.Timer1Timer();
        QCOMPARE(FieldTexts(w), ParisDecember21());

        // Two towns announced, one given: the location is still Paris's, the
        // list now names London.
        fx.WriteFile("data.cfg", "1 2 0 0\n2 United_Kingdom London 51.5 -0.12 0 1 0\n");
        // A town count that does not match the lines given fails the load with one message, and
        // the state keeps no town rather than Paris or London.
        Trigger(w, "Loadconfiguration1");
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QCOMPARE(fx.messages[0].text, QStringLiteral("Number of towns does not match NTowns"));
        QVERIFY(!w.State().HasTown());
        QCOMPARE(FieldTexts(w), QStringList(6, QString()));
        QCOMPARE(Caption(w), NoTown());

        // The town comes back with a good file.
        fx.messages.clear();
        // A well-formed file read through the same command brings the Paris times back.
        fx.WriteConfig();
        Trigger(w, "Loadconfiguration1");
        QVERIFY(fx.messages.empty());
        QCOMPARE(FieldTexts(w), ParisDecember21());
    }

    void saveConfigurationWritesDataCfg() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // data.cfg is removed first, so any content found afterwards was written by the save.
        QFile::remove(fx.File("data.cfg"));
        // The name is edited straight in the state; the save writes what is in memory.
        w.State().TownList[0].Name = "Paris_Centre";
        Trigger(w, "Saveconfiguration1");
        QVERIFY(fx.messages.empty());
        QVERIFY(fx.ReadFile("data.cfg").contains("Paris_Centre"));
    }

    void latin1TownNamesAreShownAsTheirLetters() {
        Fixture fx;
        TownData montreal{"Canada",
                          "Montr\xE9"
                          "al",
                          -73.57,
                          45.5,
                          -5,
                          0,
                          1};
        fx.WriteConfig({montreal});
        fx.now = QDateTime(QDate(2008, 12, 21), QTime(12, 0, 0));
        fx.tray = TrayUse::Always; // the hint as its icon shows it
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The Latin-1 byte in data.cfg is shown as the letter é in the caption and in the tray's
        // hint.
        QCOMPARE(Caption(w), QStringLiteral("Canada, Montr\u00E9al  le Dimanche 21/12/2008"));
        w.Timer1Timer();
        QVERIFY(TrayHintShown(w).startsWith(QStringLiteral("Montr\u00E9al\nDimanche\n")));
    }

    void theMenuIsAsDesigned() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const auto item = [&w](const char* name) -> QAction& {
            return Find<QAction>(w, QString::fromLatin1(name));
        };
        QStringList menus;
        for (QAction* a : w.menuBar()->actions()) {
            menus << a->text();
        }
        QCOMPARE(menus, QStringList({"&File", "&Compute", "&Settings", "&Help"}));
        // Every item of the File menu has an access key of its own (Alt+F, X).
        QStringList keys;
        // The File menu's access keys must all exist and differ from each other.
        for (const char* name : {"Saveconfiguration1", "Loadconfiguration1", "Exit1"}) {
            const QKeySequence key = QKeySequence::mnemonic(item(name).text());
            QVERIFY2(!key.isEmpty(), name);
            QVERIFY2(!keys.contains(key.toString()), name);
            keys << key.toString();
        }
        QCOMPARE(QKeySequence::mnemonic(item("Exit1").text()), QKeySequence(Qt::ALT | Qt::Key_X));
        QCOMPARE(item("Oneday1").text(), QStringLiteral("One &day"));
        QCOMPARE(item("Onemounth1").text(), QStringLiteral("One &month"));
        QCOMPARE(item("Resetdatetonow1").text(), QStringLiteral("&Reset date to now"));
        QCOMPARE(item("Kibladirection1").text(), QStringLiteral("Qibla direction"));
        QCOMPARE(item("G1").text(), QStringLiteral("&Generate graphs"));
        QCOMPARE(item("Help2").shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(item("Oneyear1").statusTip(),
                 QStringLiteral("Compute salat calendar for one year"));
        // Hidden at start-up and by the form description.
        for (const char* hidden : {"Wallyearcalendar1", "Wallyearcalendarhtml1", "LCD1"}) {
            QVERIFY2(!item(hidden).isVisible(), hidden);
        }
        // Every shown command works.
        for (const char* on :
             {"Saveconfiguration1", "Loadconfiguration1", "Exit1", "Resetdatetonow1", "Oneday1",
              "Onemounth1", "Oneyear1", "G1", "ButtonCalc_haz", "Kibladirection1", "Moonposition1",
              "Hidjraconversion1", "TownsConfig", "Settings1", "Options1", "Help2", "Che1",
              "About1"}) {
            QVERIFY2(item(on).isEnabled() && item(on).isVisible(), on);
        }
        QCOMPARE(item("ButtonCalc_haz").toolTip(),
                 QStringLiteral("Compute sun position at the given time and date"));
        // The menus show those hints on their items, disabled ones too.
        for (QAction* menu : w.menuBar()->actions()) {
            // Every top-level menu shows its items' tooltips.
            QVERIFY(menu->menu()->toolTipsVisible());
        }
        // "Options" opens the options window, not modal.
        item("Options1").trigger();
        // Options opens a window that is shown but not modal.
        QVERIFY(OptionsWindow(w).isVisible());
        QVERIFY(!OptionsWindow(w).isModal());
    }

    void theStatusBarShowsHints() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        // The status tip is sent as an event, since no pointer hovers in this test; the status bar
        // shows it as its current message.
        QStatusTipEvent tip(TimePicker(w).statusTip());
        QCoreApplication::sendEvent(&w, &tip);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Pick a time (for sun position calculation)"));
        QCOMPARE(Find<QLabel>(w, "LabelVille").statusTip(),
                 QStringLiteral("Ville consid\u00E9r\u00E9e"));
        QCOMPARE(Find<QLineEdit>(w, "EditAsr").statusTip(), QStringLiteral("Asr time"));
    }

    void theArabicNamesCanBeDrawn() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const QStringList expected = {
            QStringLiteral("\u0641\u062C\u0631"),       QStringLiteral("\u0634\u0631\u0648\u0642"),
            QStringLiteral("\u0638\u0647\u0631"),       QStringLiteral("\u0639\u0635\u0631"),
            QStringLiteral("\u0645\u063A\u0631\u0628"), QStringLiteral("\u0639\u0634\u0627\u0621")};
        // For each of the six times, the label in the main window and the one in the detached
        // display are both named "Arabic" followed by the time's name.
        for (int i = 0; i < 6; ++i) {
            const QString name = QStringLiteral("Arabic") + PrayerNames()[i];
            for (const QLabel* label :
                 {&Find<QLabel>(w, name), &Find<QLabel>(DisplayWindow(), name)}) {
                QCOMPARE(label->text(), expected[i]);
                // The font that draws them holds every letter: no empty boxes.
                const QFontMetrics fm(label->font());
                // inFontUcs4 checks that the label's font has a glyph for each character; a
                // failure names the font family that was resolved.
                for (const QChar c : label->text()) {
                    QVERIFY2(fm.inFontUcs4(c.unicode()),
                             qPrintable(QFontInfo(label->font()).family()));
                }
            }
        }
    }

    void theTimesFitTheirFieldsAndTheCaptionIsNeverCut() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        // The window opens at its designed client width.
        QCOMPARE(w.width(), TFormMain::kClientWidth);
        const int fajrWidth = Find<QLineEdit>(w, "EditFajr").width();
        int left = -1;
        for (const QString& prayer : PrayerNames()) {
            const QLineEdit& field = Find<QLineEdit>(w, QStringLiteral("Edit") + prayer);
            // Each time's text fits its field with 4 pixels to spare.
            QVERIFY(QFontMetrics(field.font()).horizontalAdvance(field.text()) < field.width() - 4);
            QVERIFY(field.x() > left);
            left = field.x();
            // The six fields run left to right with equal widths; 1 pixel is allowed for the
            // rounding of the split.
            QVERIFY(qAbs(field.width() - fajrWidth) <= 1); // six equal columns
            const QLabel& name = Find<QLabel>(w, QStringLiteral("Name") + prayer);
            QVERIFY2(QFontMetrics(name.font()).horizontalAdvance(name.text()) <= name.width(),
                     qPrintable(name.text()));
        }
        // The caption label shortens its text on screen only when it is too long; with Paris it is
        // whole.
        const auto& ville = Find<ElidedLabel>(w, "LabelVille");
        QVERIFY(!ville.IsElided());
        // A very long name is shortened on screen, never in the text.
        w.State().TownList[0].Country = "United_Arab_Emirates_and_its_neighbours";
        w.State().TownList[0].Name = "Ras_al_Khaimah_the_long_name";
        // Redraws the main window from the edited state without a new load.
        w.UpdateAffichage();
        QVERIFY(Caption(w).startsWith(
            QStringLiteral("United_Arab_Emirates_and_its_neighbours, Ras_al_Khaimah")));
        // The caption's text stays whole, while the label shows it shortened and the window keeps
        // its width.
        QVERIFY(ville.IsElided());
        QCOMPARE(w.width(), TFormMain::kClientWidth);
    }

    void withoutASystemTrayTheProgramRunsQuietly() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The offscreen platform has no tray.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(TrayIconOf(w) == nullptr);
        // The status bar points to the options, which say where the tray's
        // hint went; all of it can be read.
        const QString message = w.statusBar()->currentMessage();
        QVERIFY(message.contains(QStringLiteral("Settings > Options")));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The permanent label at the right end of the status bar, if any, limits the room for the
        // message.
        const QLabel* permanent = w.statusBar()->findChild<QLabel*>(); // the Hijri date
        // The message, with 4 pixels to spare, must end before that label, or before the bar's
        // right edge when there is none.
        QVERIFY(w.statusBar()->fontMetrics().horizontalAdvance(message) + 4 <
                (permanent != nullptr ? permanent->x() : w.statusBar()->width()));
        // The options window carries a note that is visible only without a tray, and it names the
        // detached display.
        const auto& note = Find<QLabel>(OptionsWindow(w), QStringLiteral("LabelNoTray"));
        QVERIFY(note.isVisibleTo(&OptionsWindow(w)));
        QVERIFY(note.text().contains(QStringLiteral("detached display")));
        OptionsWindow(w).show();
        QVERIFY(QTest::qWaitForWindowExposed(&OptionsWindow(w)));
        // The note must lie fully inside the options window once that window is shown.
        QVERIFY(OptionsWindow(w).rect().contains(note.geometry()));
        OptionsWindow(w).hide();
        w.Timer1Timer();
        // The day's times go on being kept where the note says they are.
        QCOMPARE(DisplayText("LabelVille"), kParisCaption);
        QCOMPARE(DisplayTimes(), ParisDecember21());
        // The tray click's action: minimise, then restore.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Without a tray, the click only minimises and restores; the window is never hidden.
        w.TrayIconClick();
        QTRY_VERIFY(w.isMinimized());
        QVERIFY(!w.isHidden()); // no tray to hide into
        w.TrayIconClick();
        QTRY_VERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
    }

    // Minimised, the window stays in the task bar like any other; the tray
    // icon's click puts it away into the tray and brings it back.
    void withATrayMinimisingKeepsTheWindowInTheTaskBar() {
        Fixture fx;
        fx.WriteConfig();
        // The program is built directly from services with the tray forced on, so the icon exists
        // on the offscreen platform.
        UiServices services = fx.Services();
        services.tray = TrayUse::Always;
        ApplicationWindows program(services);
        TFormMain& w = program.Main();
        QVERIFY(TrayIconOf(w) != nullptr);
        QVERIFY(TrayIconOf(w)->isVisible());
        // With a tray the status bar shows no message at start-up.
        QVERIFY(w.statusBar()->currentMessage().isEmpty()); // nothing to explain
        QVERIFY(!Find<QLabel>(OptionsWindow(w), QStringLiteral("LabelNoTray"))
                     .isVisibleTo(&OptionsWindow(w)));
        w.Timer1Timer();
        QCOMPARE(TrayIconOf(w)->toolTip(), kParisHint);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
        // A short wait so that a delayed hide would have time to happen before the window is
        // checked.
        QTest::qWait(50);
        QVERIFY(!w.isHidden());

        // Each activation toggles: from minimised it restores, from shown it hides into the tray,
        // from hidden it shows again.
        emit TrayIconOf(w)->activated(QSystemTrayIcon::Trigger); // restores
        QTRY_VERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
        emit TrayIconOf(w)->activated(QSystemTrayIcon::Trigger); // into the tray
        QTRY_VERIFY(w.isHidden());
        emit TrayIconOf(w)->activated(QSystemTrayIcon::Trigger); // and back
        QTRY_VERIFY(w.isVisible());
        QVERIFY(!w.isMinimized());
    }

    // Click into the date picker, type the date as written, press Enter: the
    // day is computed once, for that date, and not at each key. A text that
    // is no date in the picker's range puts the previous date back.
    void aDateTypedIntoThePickerIsTaken() {
        struct Case {
            const char* typed;
            QDate expected;
        };
        const QDate before(2009, 3, 10);
        // Slashes, dots and plain digits are taken; a day that does not exist, a year before 1900
        // and a two-digit year all put back the previous date.
        const Case cases[] = {
            {"21/12/2008", QDate(2008, 12, 21)},
            {"21.12.2008", QDate(2008, 12, 21)},
            {"21122008", QDate(2008, 12, 21)},
            {"1/1/2009", QDate(2009, 1, 1)},
            {"31/2/2009", before},
            {"1/1/1850", before},
            {"21/12/08", before},
        };
        for (const Case& c : cases) {
            // A fresh program for each case, so each starts from 10/3/2009 with an empty report.
            Fixture fx;
            fx.WriteConfig();
            fx.now = QDateTime(before, QTime(8, 0, 0));
            auto program = fx.MakeProgram();
            TFormMain& w = Shown(program->Main());
            QDateEdit& picker = DatePicker(w);
            Verbose(w).setChecked(true); // each computation writes its report
            // Each day report starts with a line of 61 underscores, so counting those lines counts
            // the reports.
            const int reportsBefore = static_cast<int>(MemoLines(w).count(QString(61, u'_')));

            // The click lands in the middle of the shown date.
            QLineEdit& text = Find<QLineEdit>(picker, QStringLiteral("qt_spinbox_lineedit"));
            QTest::mouseClick(&text, Qt::LeftButton, {},
                              QPoint(text.width() / 2, text.height() / 2));
            QTRY_VERIFY(picker.hasFocus());
            QTest::keyClicks(&picker, QString::fromLatin1(c.typed));
            // The date does not change while keys are typed, only at Enter.
            QCOMPARE(picker.date(), before); // nothing taken while typing
            QTest::keyClick(&picker, Qt::Key_Return);

            QVERIFY2(picker.date() == c.expected, c.typed);
            // The picker shows the date it took, written back as dd/MM/yyyy, for example
            // "21/12/2008" after "21122008".
            QCOMPARE(DatePicker(w).text(), c.expected.toString(QStringLiteral("dd/MM/yyyy")));
            const int reports = static_cast<int>(MemoLines(w).count(QString(61, u'_')));
            if (c.expected == QDate(2008, 12, 21)) {
                QCOMPARE(FieldTexts(w), ParisDecember21());
                QCOMPARE(Caption(w), kParisCaption);
            }
            // Exactly one new report for every case, the rejected ones included.
            QVERIFY2(reports - reportsBefore == 1, c.typed);
        }
    }

    // The up and down keys and the calendar that drops down from it.
    void theDatePickerStepsAndDropsACalendar() {
        Fixture fx;
        fx.WriteConfig();
        fx.now = QDateTime(QDate(2008, 12, 20), QTime(8, 0, 0));
        auto program = fx.MakeProgram();
        TFormMain& w = Shown(program->Main());
        QDateEdit& picker = DatePicker(w);
        QVERIFY(picker.calendarPopup());
        picker.setFocus();
        // The Up key steps the day section, from the 20th to the 21st, and the fields follow.
        picker.setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.date(), QDate(2008, 12, 21));
        QCOMPARE(FieldTexts(w), ParisDecember21());

        QCalendarWidget* calendar = picker.calendarWidget();
        QVERIFY(calendar != nullptr);
        // F4 opens the picker's calendar popup; hiding the popup's window closes it again.
        QTest::keyClick(&picker, Qt::Key_F4);
        QTRY_VERIFY(calendar->isVisible());
        calendar->window()->hide();
        QTRY_VERIFY(!calendar->isVisible());
        // A click on the arrow at the right end.
        QTest::mouseClick(&picker, Qt::LeftButton, {},
                          QPoint(picker.width() - 6, picker.height() / 2));
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2008, 12, 21));
        // A click on a day in the calendar sets the picker and recomputes the caption.
        emit calendar->clicked(QDate(2009, 6, 1));
        QCOMPARE(picker.date(), QDate(2009, 6, 1));
        QVERIFY(Caption(w).endsWith(QStringLiteral("le Lundi 1/6/2009")));
    }

    // The timer is armed for the next second before a tick does anything, so
    // a failure within one tick never stops the clock.
    void aFailingTickLeavesTheTimerRunning() {
        Fixture fx;
        fx.WriteConfig();
        bool failing = false;
        UiServices services = fx.Services();
        // The timer is started for real here, and the clock throws whenever failing is set.
        services.startTimer = true;
        services.clock = [&failing] {
            if (failing) {
                throw std::runtime_error("clock");
            }
            return QDateTime::currentDateTime();
        };
        ApplicationWindows program(services);
        TFormMain& w = program.Main();
        auto& timer = Find<QTimer>(w, "Timer1");
        // The timer is stopped first, so finding it active afterwards shows that the tick armed
        // it.
        timer.stop();
        failing = true;
        bool thrown = false;
        try {
            w.Timer1Timer();
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        failing = false;
        QVERIFY(thrown);
        QVERIFY(timer.isActive());
        // At most about one second (1000 ms, with 5 ms of slack) until the next tick.
        QVERIFY(timer.remainingTime() <= 1005);
        // Once the clock works again, a tick from the timer itself writes an eight-character time
        // such as "10:11:12".
        QTRY_VERIFY_WITH_TIMEOUT(DisplayText("LabelHeure").size() == 8, 3000);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
