// The month and year calendar commands of the main window: their dialogs,
// what they write, when the page is handed to the desktop and when not.

#include "app/application_windows.h"
#include "dialogs/dialog_support.h"
#include "dialogs/graph_dialog.h"
#include "dialogs/month_dialog.h"
#include "dialogs/year_dialog.h"
#include "main_window/main_window.h"
#include "ui_test_support.h"
#include "widgets/elided_label.h"

#include "calendar/html_calendar.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// Drives the main window's month and year calendar commands from their menu items. It answers each
// modal dialog from a callback and checks the pages left in the Fixture's folder, the paths passed
// to fx.opened and the messages raised. Run sets up a ModalAnswer that looks for the Command's
// dialog, triggers the action, and returns whether that dialog was shown. Pages drops the files
// every start-up leaves, so a test can compare the folder with the single page it expects. Golden
// and CorePage supply reference bytes: one reads the test data folder, the other lets a separate
// ProgramState write from a copy of the same data.cfg.
const QString kMarch2008 = QStringLiteral("Paris_Mars2008.html");
// A year page is named after the town and the year alone, while a month page also carries the
// French month name.
const QString kYear2008 = QStringLiteral("Paris_2008.html");

// A reference file that cannot be opened yields an empty array. Callers check for that, so a
// missing file fails the test instead of comparing empty to empty.
QByteArray Golden(const QString& name) {
    QFile f(QStringLiteral(DUSKWHEEL_TEST_DATA_DIR "/calendar/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

// The files of the folder apart from those every start-up leaves there.
QStringList Pages(const Fixture& fx) {
    QStringList out;
    // Any other entry, a folder included, counts as a page, which lets the failed-write test see
    // the folder it made.
    for (const QString& name : fx.Entries()) {
        if (name != QLatin1String("data.cfg") && name != QLatin1String("read_echo.cfg") &&
            name != QLatin1String("Duskwheel.ini")) {
            out << name;
        }
    }
    return out;
}

// The page the core writes for the same data.cfg, town, month or year, in a
// folder of its own.
QByteArray CorePage(const Fixture& fx, const std::function<PageWriteResult(ProgramState&)>& write) {
    // The page is read before returning, because the temporary folder is deleted when `other` goes
    // out of scope.
    QTemporaryDir other;
    ProgramState s;
    s.FilesDir = ToFilePath(other.path());
    s.FillNameTables();
    QFile::copy(fx.File(QStringLiteral("data.cfg")),
                QDir(other.path()).filePath(QStringLiteral("data.cfg")));
    // Every failure returns an empty array, so the QCOMPARE against the command's page fails
    // unless that page is empty too.
    if (s.ReadConfigFile() != ReadStatus::Ok) {
        return {};
    }
    const PageWriteResult r = write(s);
    if (!r.ok) {
        return {};
    }
    QFile f(FromFilePath(r.path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool SamePath(const QString& a, const QString& b) {
    // cleanPath only removes redundant separators and dot segments. Paths that differ through
    // links or letter case still compare unequal.
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// The dialogs over the main window, and their controls.
TDlgSelMounth* MonthDialog(const TFormMain& w) {
    // This returns nullptr when the window has no such child yet. The last test relies on that
    // before the first trigger.
    return w.findChild<TDlgSelMounth*>();
}
TDlgSelYear* YearDialog(const TFormMain& w) {
    return w.findChild<TDlgSelYear*>();
}
QComboBox& List(const QDialog* dialog, const char* name) {
    return Find<QComboBox>(*dialog, QString::fromLatin1(name));
}
QPushButton& Button(const QDialog* dialog, const char* name) {
    return Find<QPushButton>(*dialog, QString::fromLatin1(name));
}

// Runs one of the two calendar commands from its menu item, with `act`
// answering its dialog.
struct Command {
    // name only labels failure messages, while action is the QAction object name that Trigger
    // looks up.
    const char* name;
    const char* action;
    // This looks up the command's dialog over the window, so ModalAnswer can find it while it is
    // shown.
    std::function<QDialog*(const TFormMain&)> dialog;
};

const Command kMonthCommand{"month", "Onemounth1",
                            [](const TFormMain& w) -> QDialog* { return MonthDialog(w); }};
const Command kYearCommand{"year", "Oneyear1",
                           [](const TFormMain& w) -> QDialog* { return YearDialog(w); }};

bool Run(TFormMain& w, const Command& c, std::function<void()> act) {
    // The answer is set up before the trigger so it is waiting when the dialog opens. Shown()
    // stays false when a command refuses without opening its dialog.
    ModalAnswer answer([&w, &c] { return c.dialog(w); }, std::move(act));
    Trigger(w, QString::fromLatin1(c.action));
    return answer.Shown();
}

} // namespace

class CalendarCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void theDialogsAsDesigned() {
        Fixture fx;
        fx.WriteConfig();
        // The windows are built straight from the fixture's services, so the dialogs can be
        // checked without running a command.
        ApplicationWindows windows(fx.Services());

        TDlgSelMounth& m = windows.MonthDialog();
        QCOMPARE(m.windowTitle(), QStringLiteral("Select month"));
        QComboBox& months = List(&m, "CBMois");
        QCOMPARE(months.count(), 12);
        QCOMPARE(months.itemText(0), QStringLiteral("Janvier"));
        QCOMPARE(months.itemText(1), QStringLiteral("F\u00E9vrier"));
        QCOMPARE(months.itemText(7), QStringLiteral("Ao\u00FBt"));
        QCOMPARE(months.itemText(11), QStringLiteral("D\u00E9cembre"));
        QCOMPARE(months.toolTip(), QStringLiteral("Choose the month"));
        QVERIFY(!months.isEditable());

        TDlgSelYear& y = windows.YearDialog();
        QCOMPARE(y.windowTitle(), QStringLiteral("Select year"));
        for (QComboBox* years : {&List(&m, "CBAnnee"), &List(&y, "CBAnnee")}) {
            // Index i holds year 1950 + i: 58 is 2008 and 99 is 2049. Later tests pick years with
            // this sum.
            QCOMPARE(years->count(), 100);
            QCOMPARE(years->itemText(0), QStringLiteral("1950"));
            QCOMPARE(years->itemText(58), QStringLiteral("2008"));
            QCOMPARE(years->itemText(99), QStringLiteral("2049"));
            QCOMPARE(years->toolTip(), QStringLiteral("Choose the year"));
            QVERIFY(!years->isEditable());
        }
        for (const QDialog* d : {static_cast<QDialog*>(&m), static_cast<QDialog*>(&y)}) {
            const QPushButton& ok = Button(d, "OKBtn");
            QCOMPARE(ok.text(), QStringLiteral("Generate"));
            QVERIFY(ok.isDefault());
            QVERIFY(!ok.toolTip().isEmpty());
            QCOMPARE(Button(d, "CancelBtn").text(), QStringLiteral("Cancel"));
        }
        // Both Generate buttons share one tooltip.
        QCOMPARE(Button(&m, "OKBtn").toolTip(), Button(&y, "OKBtn").toolTip());
    }

    // Each dialog is as wide as its caption needs beside the window
    // manager's buttons, has a close button only, and opens its lists about
    // fifteen rows high, not the screen's height.
    void theDialogsShowTheirCaptionWholeAndShortLists() {
        Fixture fx;
        fx.WriteConfig();
        ApplicationWindows windows(fx.Services());
        const std::vector<QDialog*> dialogs = {static_cast<QDialog*>(&windows.MonthDialog()),
                                               static_cast<QDialog*>(&windows.YearDialog()),
                                               static_cast<QDialog*>(&windows.GraphDialog())};
        for (QDialog* d : dialogs) {
            const QString title = d->windowTitle();
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QFont bold = d->font();
            bold.setBold(true);
            // The bold font stands in for the caption's font, and 100 px is the room left for the
            // window manager's buttons.
            QVERIFY2(d->width() >= QFontMetrics(bold).horizontalAdvance(title) + 100,
                     qPrintable(title));
            const Qt::WindowFlags flags = d->windowFlags();
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
            for (QComboBox* list : d->findChildren<QComboBox*>()) {
                // A list no longer than kListRows has nothing to cut in its popup, so it is
                // skipped.
                if (list->count() <= kListRows) {
                    continue;
                }
                list->showPopup();
                QWidget* popup = list->view()->window();
                QTRY_VERIFY(popup->isVisible());
                // The number of visible rows is the viewport height over the first row's height.
                // For example, 300 px of 20 px rows gives 15. One row of tolerance either way
                // allows for partial rows.
                const int rows =
                    list->view()->viewport()->height() / list->view()->sizeHintForRow(0);
                QVERIFY2(rows >= kListRows - 1 && rows <= kListRows + 1,
                         qPrintable(QStringLiteral("%1: %2 rows").arg(title).arg(rows)));
                list->hidePopup();
            }
            d->hide();
        }
    }

    void thePickedDateIsPreselectedAndCancelWritesNothing() {
        Fixture fx;
        fx.WriteConfig();
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        DatePicker(w).setDate(QDate(2008, 3, 15));
        const QStringList before = fx.Entries();

        // The value -2 differs from -1, the "no selection" index, so a callback that never ran
        // cannot pass.
        int month = -2, year = -2;
        bool enabled = false;
        QVERIFY(Run(w, kMonthCommand, [&] {
            month = List(MonthDialog(w), "CBMois").currentIndex();
            year = List(MonthDialog(w), "CBAnnee").currentIndex();
            enabled = Button(MonthDialog(w), "OKBtn").isEnabled();
            QTest::mouseClick(&Button(MonthDialog(w), "CancelBtn"), Qt::LeftButton);
        }));
        // 15 March 2008 preselects index 2 for March and index 58 for 2008.
        QCOMPARE(month, 2);
        QCOMPARE(year, 58);
        QVERIFY(enabled);

        // Another date, another run: nothing is kept from the last one.
        DatePicker(w).setDate(QDate(1999, 11, 2));
        QVERIFY(Run(w, kYearCommand, [&] {
            year = List(YearDialog(w), "CBAnnee").currentIndex();
            enabled = Button(YearDialog(w), "OKBtn").isEnabled();
            // Escape, the Cancel button and reject() are the three ways of closing without
            // generating.
            QTest::keyClick(YearDialog(w), Qt::Key_Escape);
        }));
        // Year 1999 is index 1999 − 1950 = 49.
        QCOMPARE(year, 49);
        QVERIFY(enabled);
        QVERIFY(Run(w, kMonthCommand, [&] {
            month = List(MonthDialog(w), "CBMois").currentIndex();
            year = List(MonthDialog(w), "CBAnnee").currentIndex();
            MonthDialog(w)->reject();
        }));
        // November is index 10, taken from the new date and not kept from the March run.
        QCOMPARE(month, 10);
        QCOMPARE(year, 49);

        // No file appeared, nothing was opened and no message was raised across the three
        // cancelled runs.
        QCOMPARE(fx.Entries(), before);
        QVERIFY(fx.opened.empty());
        QVERIFY(fx.messages.empty());
    }

    void aYearOutsideTheListMustBeChosenBeforeGenerating() {
        struct Case {
            QDate picked;
            const Command* command;
            QString page; // written once 2008 is chosen
        };
        // Every picked year falls outside 1950–2049, so the year list starts with no selection.
        // The month still follows the picked date: June gives Juin2008, January gives Janvier2008.
        const Case cases[] = {
            {QDate(1949, 6, 1), &kMonthCommand, QStringLiteral("Paris_Juin2008.html")},
            {QDate(2050, 1, 20), &kMonthCommand, QStringLiteral("Paris_Janvier2008.html")},
            {QDate(1900, 3, 1), &kYearCommand, kYear2008},
            {QDate(2100, 2, 28), &kYearCommand, kYear2008},
        };
        for (const Case& c : cases) {
            Fixture fx;
            fx.WriteConfig();
            ApplicationWindows windows(fx.Services());
            TFormMain& w = windows.Main();
            DatePicker(w).setDate(c.picked);
            // The dialogs exist before the command runs, so their controls can be taken before
            // Run.
            QComboBox* years = &List(c.command->dialog(w), "CBAnnee");
            QPushButton* ok = &Button(c.command->dialog(w), "OKBtn");

            int index = -2;
            bool enabledBefore = true, stillOpen = false, enabledAfter = false;
            QVERIFY(Run(w, *c.command, [&] {
                index = years->currentIndex();
                enabledBefore = ok->isEnabled();
                // Neither a click nor Enter generates with no year.
                QTest::mouseClick(ok, Qt::LeftButton);
                // Return is tried as well as the click, since a default button also answers Enter.
                QTest::keyClick(c.command->dialog(w), Qt::Key_Return);
                stillOpen = c.command->dialog(w)->isVisible();
                // Choosing index 58 (2008) must enable Generate, and the following click writes
                // the page.
                years->setCurrentIndex(58);
                enabledAfter = ok->isEnabled();
                QTest::mouseClick(ok, Qt::LeftButton);
            }));
            QCOMPARE(index, -1);
            QVERIFY(!enabledBefore);
            QVERIFY(stillOpen);
            QVERIFY(enabledAfter);
            // The disabled clicks wrote nothing, so exactly one page, for 2008, is in the folder.
            QCOMPARE(Pages(fx), QStringList{c.page});
            QCOMPARE(fx.opened.size(), std::size_t{1});
            QVERIFY(fx.messages.empty());
        }
    }

    // The menu's pages are the reference pages, byte for byte; Verbose is
    // on and stays on, and the report gets nothing from the batch.
    void theMenuWritesTheReferencePagesAndOpensThem() {
        struct Case {
            const Command* command;
            QString page;
        };
        for (const Case& c : {Case{&kMonthCommand, kMarch2008}, Case{&kYearCommand, kYear2008}}) {
            Fixture fx;
            // This data.cfg is the one the reference pages were made from, so the bytes can match.
            fx.CopyTestData(QStringLiteral("calendar/data.cfg"), QStringLiteral("data.cfg"));
            ApplicationWindows windows(fx.Services());
            TFormMain& w = windows.Main();
            QVERIFY(w.State().HasTown());
            DatePicker(w).setDate(QDate(2008, 3, 15));
            const QStringList fields = FieldTexts(w);
            const QString caption = Caption(w);
            // Verbose is switched on before the run, and the report text is saved to show that the
            // batch adds nothing.
            Verbose(w).setChecked(true);
            const QString report = Memo(w).toPlainText();

            // Accepting keeps the preselected March 2008 (month command) or 2008 (year command),
            // which are the reference pages.
            QVERIFY(Run(w, *c.command, [&] { c.command->dialog(w)->accept(); }));

            QVERIFY2(fx.messages.empty(), c.command->name);
            const QByteArray golden = Golden(c.page);
            QVERIFY(!golden.isEmpty());
            QCOMPARE(fx.ReadFile(c.page), golden);
            QCOMPARE(Pages(fx), QStringList{c.page});
            QCOMPARE(fx.opened.size(), std::size_t{1});
            // The path handed to the desktop is the written page.
            QVERIFY(SamePath(fx.opened[0], fx.File(c.page)));
            // Verbose and the report as they were.
            QCOMPARE(w.State().Verbose, 1);
            QVERIFY(Verbose(w).isChecked());
            QCOMPARE(Memo(w).toPlainText(), report);
            // The main window still shows the picked day of the town in use.
            QCOMPARE(FieldTexts(w), fields);
            QCOMPARE(Caption(w), caption);
            // Town 0 stays in use after the page is written.
            QCOMPARE(w.State().TownSelected, 0);
        }
    }

    // The dialog's choice, not the picked date, and the town in use, not the
    // first of the list: the same bytes as the core writes for them.
    void theChoiceOfTheDialogIsWrittenForTheTownInUse() {
        Fixture fx;
        // The town name is given in Latin-1 bytes, and the page names below carry it as ç.
        const TownData besancon{"France", "Besan\xE7on", 6.02, 47.24, 1, 0, 1};
        // Selection 1 puts Besançon in use, not Paris, the first of the list.
        fx.WriteConfig({Paris(), besancon}, 1);
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        DatePicker(w).setDate(QDate(2008, 3, 15));

        QVERIFY(Run(w, kMonthCommand, [&] {
            List(MonthDialog(w), "CBMois").setCurrentIndex(1);
            // 2012 − 1950 = 62. Month index 1 is February.
            List(MonthDialog(w), "CBAnnee").setCurrentIndex(2012 - 1950);
            QTest::mouseClick(&Button(MonthDialog(w), "OKBtn"), Qt::LeftButton);
        }));
        QVERIFY(Run(w, kYearCommand, [&] {
            List(YearDialog(w), "CBAnnee").setCurrentIndex(2010 - 1950);
            QTest::keyClick(YearDialog(w), Qt::Key_Return);
        }));

        QVERIFY(fx.messages.empty());
        const QString month = QStringLiteral("Besan\u00E7on_F\u00E9vrier2012.html");
        const QString year = QStringLiteral("Besan\u00E7on_2010.html");
        QCOMPARE(Pages(fx), QStringList({year, month}));
        QCOMPARE(fx.ReadFile(month),
                 CorePage(fx, [](ProgramState& s) { return WriteMonthCalendar(s, 2012, 2); }));
        QCOMPARE(fx.ReadFile(year),
                 CorePage(fx, [](ProgramState& s) { return WriteYearCalendar(s, 2010); }));
        // February of a leap year, the month chosen.
        QVERIFY(fx.ReadFile(month).contains("<b>29</b>"));
        QVERIFY(!fx.ReadFile(month).contains("<b>30</b>"));
        QCOMPARE(fx.opened.size(), std::size_t{2});
        QVERIFY(SamePath(fx.opened[0], fx.File(month)));
        // The pages are opened in the order they were generated: the month, then the year.
        QVERIFY(SamePath(fx.opened[1], fx.File(year)));
        QCOMPARE(w.State().TownSelected, 1);
    }

    void aFailedWriteIsReportedAndNothingIsOpened() {
        for (const auto& [command, page] :
             {std::pair{&kMonthCommand, kMarch2008}, std::pair{&kYearCommand, kYear2008}}) {
            Fixture fx;
            fx.WriteConfig();
            // A folder where the page should go: the page cannot take its name.
            QVERIFY(QDir(fx.Dir()).mkdir(page));
            ApplicationWindows windows(fx.Services());
            TFormMain& w = windows.Main();
            DatePicker(w).setDate(QDate(2008, 3, 15));

            QVERIFY(Run(w, *command, [&] { command->dialog(w)->accept(); }));

            QCOMPARE(fx.messages.size(), std::size_t{1});
            QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
            QVERIFY2(fx.messages[0].text.startsWith(QStringLiteral("File ")),
                     qPrintable(fx.messages[0].text));
            QVERIFY(fx.messages[0].text.contains(page));
            QVERIFY(fx.opened.empty());
            QVERIFY(QFileInfo(fx.File(page)).isDir());
            // Only the blocking folder is there, with no partial page beside it.
            QCOMPARE(Pages(fx), QStringList{page}); // no temporary file left behind
        }
    }

    void aPageThatNoProgramOpensIsReportedWithItsPlace() {
        Fixture fx;
        fx.WriteConfig();
        // Opening fails here, yet the page is still written and the attempt recorded once.
        fx.openSucceeds = false;
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        DatePicker(w).setDate(QDate(2008, 3, 15));

        QVERIFY(Run(w, kMonthCommand, [&] { MonthDialog(w)->accept(); }));

        QCOMPARE(fx.opened.size(), std::size_t{1});
        QVERIFY(!fx.ReadFile(kMarch2008).isEmpty());
        QCOMPARE(fx.messages.size(), std::size_t{1});
        // The message gives the page's path with native separators, so the user can find the file.
        QVERIFY(fx.messages[0].text.contains(QDir::toNativeSeparators(fx.File(kMarch2008))));
    }

    // A page must never carry a town's name over times computed elsewhere.
    void withoutATownInUseTheCommandsAreRefused() {
        struct Case {
            const char* why;
            std::function<void(Fixture&)> setUp;
        };
        // Both cases leave no town in use: one with a selection past the single town, the other
        // with no config file at all.
        const Case cases[] = {
            {"selection out of range", [](Fixture& fx) { fx.WriteConfig({Paris()}, 3); }},
            {"no data.cfg", [](Fixture&) {}},
        };
        for (const Case& c : cases) {
            Fixture fx;
            c.setUp(fx);
            ApplicationWindows windows(fx.Services());
            TFormMain& w = windows.Main();
            QVERIFY(!w.State().HasTown());
            // Only the messages from the two commands below are counted.
            fx.messages.clear(); // what the start-up said

            // Run returns false because the command refuses before its dialog opens.
            QVERIFY2(!Run(w, kMonthCommand, [&] { MonthDialog(w)->accept(); }), c.why);
            QVERIFY2(!Run(w, kYearCommand, [&] { YearDialog(w)->accept(); }), c.why);

            QCOMPARE(fx.messages.size(), std::size_t{2});
            for (const Message& m : fx.messages) {
                QCOMPARE(m.title, QStringLiteral("Error"));
                QVERIFY(m.text.startsWith(QStringLiteral("No town in use")));
            }
            // No page is written and nothing is opened when a command is refused.
            QCOMPARE(Pages(fx), QStringList());
            QVERIFY(fx.opened.empty());
        }
    }

    // A main window built without the application's dialogs still asks.
    void aMainWindowOnItsOwnBuildsItsDialog() {
        Fixture fx;
        fx.WriteConfig();
        ProgramState state;
        const MainLinks none;
        // MainLinks is empty, so the window has no application dialogs and must build its own.
        auto w = std::make_unique<TFormMain>(state, fx.Services(), none);
        // No month dialog exists before the first trigger.
        QVERIFY(MonthDialog(*w) == nullptr);
        DatePicker(*w).setDate(QDate(2008, 3, 15));
        int month = -1;
        QPointer<QDialog> dialog;
        ModalAnswer answer([&] { return static_cast<QDialog*>(MonthDialog(*w)); },
                           [&] {
                               dialog = MonthDialog(*w);
                               // ChosenMonth gives 3 for March, counting from 1, while the list
                               // index for March is 2.
                               month = MonthDialog(*w)->ChosenMonth();
                               MonthDialog(*w)->accept();
                           });
        Trigger(*w, QStringLiteral("Onemounth1"));
        QVERIFY(answer.Shown());
        QCOMPARE(month, 3);
        QCOMPARE(Pages(fx), QStringList{kMarch2008});
        w.reset();
        // The QPointer becomes null when the dialog is destroyed, which shows it was owned by the
        // main window.
        QVERIFY(dialog.isNull()); // released with the main window
    }
};

QTEST_MAIN(CalendarCommandsTest)
#include "calendar_commands_test.moc"
