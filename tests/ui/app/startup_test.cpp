// Program start: the windows in their fixed order, all but the main window
// hidden, each handed to whoever talks to it, and the main window's creation
// handler in its order.

#include "app/application.h"
#include "app/application_windows.h"
#include "app/creation_log.h"
#include "app/date_serial.h"
#include "dialogs/graph_dialog.h"
#include "dialogs/month_dialog.h"
#include "dialogs/wall_calendar_dialog.h"
#include "dialogs/year_dialog.h"
#include "display/detached_display.h"
#include "display/display_options_window.h"
#include "display/lcd_panel.h"
#include "editors/convention_editor.h"
#include "editors/town_editor.h"
#include "main_window/main_window.h"
#include "reports/browser_window.h"
#include "reports/qibla_window.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <string>
#include <vector>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowsAreBuiltInTheirOrder() {
        Fixture fx;
        fx.WriteConfig();
        WindowCreationLog().clear();
        std::vector<QPointer<QWidget>> all;
        {
            ApplicationWindows windows(fx.Services());
            const std::vector<std::string> expected = {
                "TFormMain",     "TFormTowns",   "TFormSettings",       "TFormDisplay",
                "TFormOptions",  "TFormBrowser", "TFormKibla",          "TFormLCD",
                "TDlgSelMounth", "TDlgSelYear",  "TDlgSelYearCalendar", "TDlgSelGraph"};
            QVERIFY(WindowCreationLog() == expected);

            // Every window through its owner; all hidden until the main
            // window is shown.
            TFormMain& main = windows.Main();
            QCOMPARE(main.windowTitle(), QStringLiteral("Duskwheel calculation"));
            QCOMPARE(&main.State(), &windows.State());
            all = {&main,
                   &windows.Browser(),
                   &windows.Kibla(),
                   &windows.Lcd(),
                   &windows.MonthDialog(),
                   &windows.YearDialog(),
                   &windows.WallCalendarDialog(),
                   &windows.GraphDialog(),
                   &TownWindow(main),
                   &ConventionWindow(main),
                   &DisplayWindow(),
                   &OptionsWindow(main)};
            for (const QPointer<QWidget>& window : all) {
                QVERIFY(!window.isNull());
                QVERIFY2(!window->isVisible(), qPrintable(window->metaObject()->className()));
            }
            // The owned editors and options belong to the main window; the
            // dialogs open over it.
            QCOMPARE(TownWindow(main).parentWidget(), &main);
            QCOMPARE(ConventionWindow(main).parentWidget(), &main);
            QCOMPARE(OptionsWindow(main).parentWidget(), &main);
            QCOMPARE(windows.MonthDialog().parentWidget(), &main);
            QCOMPARE(windows.GraphDialog().parentWidget(), &main);
            // Start-up computed today before the first display.
            QCOMPARE(FieldTexts(main), ParisDecember21());
        }
        // All gone with the program.
        for (const QPointer<QWidget>& gone : all) {
            QVERIFY(gone.isNull());
        }
    }

    void duskwheelIniIsReadBeforeDataCfg() {
        // Read_ini runs before ReadConfigFile: a display shown by the ini is
        // there while data.cfg is reported missing.
        Fixture fx;
        fx.WriteFile("Duskwheel.ini", "[Display]\nDisplay On=1\n");
        bool displayShownAtTheMessage = false;
        bool asked = false;
        UiServices services = fx.Services();
        services.showError = [&](const QString&, const QString&) {
            asked = true;
            const QWidgetList windows = QApplication::topLevelWidgets();
            displayShownAtTheMessage =
                std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
                    return qobject_cast<const TFormDisplay*>(window) != nullptr &&
                           window->isVisible();
                });
        };
        ApplicationWindows windows(services);
        QVERIFY(asked);
        QVERIFY(displayShownAtTheMessage);
    }

    void theTimerRunsOnItsOwnFromTheStart() {
        Fixture fx;
        fx.WriteConfig();
        UiServices services = fx.Services();
        services.clock = {}; // the system clock
        services.startTimer = true;
        services.tray = TrayUse::Always; // the hint as its icon shows it
        ApplicationWindows windows(services);
        TFormMain& w = windows.Main();
        const auto clock = [] { return Find<QLabel>(DisplayWindow(), "LabelHeure").text(); };
        QTimer& timer = Find<QTimer>(w, "Timer1");
        QCOMPARE(w.State().LastRefreshDate, 0.0);
        // Within about a second the first tick has filled the display.
        QTRY_VERIFY_WITH_TIMEOUT(w.State().LastRefreshDate != 0.0, 5000);
        QCOMPARE(DateOfSerial(w.State().LastRefreshDate), QDate::currentDate());
        QVERIFY(TrayHintShown(w).startsWith(QStringLiteral("Paris\n")));
        QTRY_VERIFY_WITH_TIMEOUT(clock().size() == 8, 5000);
        // Ticking on the second: each tick is set for just after the next
        // second turns, so the clock never lags nor skips a second.
        const QString first = clock();
        QTRY_VERIFY_WITH_TIMEOUT(clock() != first, 5000);
        QVERIFY(timer.isActive());
        const int phase = (QTime::currentTime().msec() + timer.remainingTime()) % 1000;
        QVERIFY2(phase >= 990 || phase <= 40, qPrintable(QString::number(phase)));
        w.close();
        QVERIFY(!timer.isActive());
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
