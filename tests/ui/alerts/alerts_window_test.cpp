// The alerts in the whole program, as a user meets them: Settings > Alerts
// and its fields kept in Duskwheel.ini, the countdown in the status bar, the
// current prayer standing out, the sound stopped by the status bar's button,
// the tray menu and Escape, and a notice in the status bar where the desktop
// has neither a notification service nor a tray. Paris, 21 December 2008
// (UTC+1). Runs under tools/with_desktop_services.sh.

#include "alerts/alerts_window.h"
#include "fake_notification_server.h"
#include "ui_test_support.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimeZone>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;
using duskwheel::test::FakeNotificationServer;

namespace {

QDateTime Paris(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2008, 12, 21), QTime(hour, minute, second), QTimeZone(3600));
}

QAction& MenuItem(const TFormMain& w, const char* name) {
    return Find<QAction>(w, QString::fromLatin1(name));
}

TFormAlerts& AlertsWindow(const TFormMain& w) {
    return Find<TFormAlerts>(w, QStringLiteral("FormAlerts"));
}

template <typename T> T& In(const TFormAlerts& window, const QString& name) {
    return Find<T>(window, name);
}

// Settings > Alerts, as the user fills it in.
void FillIn(const TFormMain& w) {
    MenuItem(w, "Alerts1").trigger();
    TFormAlerts& a = AlertsWindow(w);
    QVERIFY(a.isVisible());
    In<QCheckBox>(a, "CBNotifyChourouk").setChecked(true);
    In<QComboBox>(a, "CBSoundFajr").setCurrentIndex(2);
    In<QLineEdit>(a, "EditSoundFajr").setText(QStringLiteral("/home/u/Adhan fajr.ogg"));
    In<QComboBox>(a, "CBSoundAsr").setCurrentIndex(1);
    In<QLineEdit>(a, "EditRemindAsr").setText(QStringLiteral("5, 15"));
    In<QCheckBox>(a, "CBNotifyIsha").setChecked(false);
    In<QSlider>(a, "TBVolume").setValue(35);
    In<QCheckBox>(a, "CBCountdown").setChecked(true);
}

} // namespace

class AlertsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected()) {
            QSKIP("run under with_desktop_services.sh");
        }
    }

    void SettingsAreKeptAcrossRuns() {
        Fixture fx;
        fx.WriteConfig();
        {
            auto program = fx.MakeProgram();
            TFormMain& w = program->Main();
            FillIn(w);
            QTest::mouseClick(&In<QPushButton>(AlertsWindow(w), "BtnOK"), Qt::LeftButton);
            QVERIFY(!AlertsWindow(w).isVisible());
            QVERIFY(w.Write_ini());
        }
        QVERIFY(fx.ReadFile("Duskwheel.ini").contains("[Alerts]"));

        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        MenuItem(w, "Alerts1").trigger();
        TFormAlerts& a = AlertsWindow(w);
        QVERIFY(In<QCheckBox>(a, "CBNotifyChourouk").isChecked());
        QVERIFY(!In<QCheckBox>(a, "CBNotifyIsha").isChecked());
        QVERIFY(In<QCheckBox>(a, "CBNotifyFajr").isChecked());
        QCOMPARE(In<QComboBox>(a, "CBSoundFajr").currentIndex(), 2);
        QCOMPARE(In<QLineEdit>(a, "EditSoundFajr").text(),
                 QStringLiteral("/home/u/Adhan fajr.ogg"));
        QCOMPARE(In<QComboBox>(a, "CBSoundAsr").currentIndex(), 1);
        QCOMPARE(In<QComboBox>(a, "CBSoundZuhr").currentIndex(), 0);
        QCOMPARE(In<QLineEdit>(a, "EditRemindAsr").text(), QStringLiteral("15, 5"));
        QCOMPARE(In<QLineEdit>(a, "EditRemindZuhr").text(), QString());
        QCOMPARE(In<QSlider>(a, "TBVolume").value(), 35);
        QVERIFY(In<QCheckBox>(a, "CBCountdown").isChecked());
        // The controls of a prayer without alerts are out of reach.
        QVERIFY(!In<QComboBox>(a, "CBSoundIsha").isEnabled());
        QVERIFY(!In<QPushButton>(a, "BtnTestZuhr").isEnabled());
        QVERIFY(In<QPushButton>(a, "BtnTestAsr").isEnabled());
    }

    void UnreadableRemindersKeepTheWindowOpenAndCancelRestores() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        MenuItem(w, "Alerts1").trigger();
        TFormAlerts& a = AlertsWindow(w);
        In<QLineEdit>(a, "EditRemindMaghrib").setText(QStringLiteral("15, soon"));
        In<QCheckBox>(a, "CBNotifyChourouk").setChecked(true);
        QTest::mouseClick(&In<QPushButton>(a, "BtnOK"), Qt::LeftButton);
        QVERIFY(a.isVisible());
        const QString problem = In<QLabel>(a, "LblProblem").text();
        QVERIFY2(problem.startsWith("Maghrib"), qPrintable(problem));
        QCOMPARE(a.Settings(), AlertSettings{});

        // A file chosen as the sound but none named: refused too.
        In<QLineEdit>(a, "EditRemindMaghrib").setText(QStringLiteral("10"));
        In<QComboBox>(a, "CBSoundZuhr").setCurrentIndex(2);
        QTest::mouseClick(&In<QPushButton>(a, "BtnOK"), Qt::LeftButton);
        QVERIFY(a.isVisible());
        QVERIFY(In<QLabel>(a, "LblProblem").text().startsWith("Zuhr"));

        QTest::mouseClick(&In<QPushButton>(a, "BtnCancel"), Qt::LeftButton);
        QVERIFY(!a.isVisible());
        MenuItem(w, "Alerts1").trigger();
        QVERIFY(!In<QCheckBox>(a, "CBNotifyChourouk").isChecked());
        QCOMPARE(In<QLineEdit>(a, "EditRemindMaghrib").text(), QString());
        QVERIFY(In<QLabel>(a, "LblProblem").text().isEmpty());

        // Untouched alerts leave a settings file as it was.
        QVERIFY(w.Write_ini());
        QVERIFY(!fx.ReadFile("Duskwheel.ini").contains("[Alerts]"));
    }

    void CountdownAndCurrentPrayerOnScreen() {
        Fixture fx;
        fx.WriteConfig();
        fx.tray = TrayUse::Always;
        fx.now = Paris(13, 36);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.Timer1Timer();
        QCOMPARE(Find<QLabel>(w, "LblCountdown").text(), QStringLiteral("Asr in 1 h 04 min"));
        for (const char* name :
             {"EditFajr", "EditChourouk", "EditZuhr", "EditAsr", "EditMaghrib", "EditIsha"}) {
            const QLineEdit& field = Find<QLineEdit>(w, QString::fromLatin1(name));
            const bool current = QByteArray(name) == "EditZuhr";
            QCOMPARE(field.font().bold(), current);
            QCOMPARE(field.property("currentPrayer").toBool(), current);
        }
        // Off by default: the tray's hint and the display as they always were.
        const QString hint = TrayHintShown(w);
        QVERIFY(!hint.contains("Asr in"));
        QVERIFY(Find<QLabel>(DisplayWindow(), "LabelCountdown").text().isEmpty());

        MenuItem(w, "Alerts1").trigger();
        In<QCheckBox>(AlertsWindow(w), "CBCountdown").setChecked(true);
        QTest::mouseClick(&In<QPushButton>(AlertsWindow(w), "BtnOK"), Qt::LeftButton);
        QCOMPARE(TrayHintShown(w), hint + QStringLiteral("\nAsr in 1 h 04 min"));
        QCOMPARE(Find<QLabel>(DisplayWindow(), "LabelCountdown").text(),
                 QStringLiteral("Asr in 1 h 04 min"));

        // A minute on, Asr's time has come: it is the current prayer.
        fx.now = Paris(14, 40, 1);
        w.Timer1Timer();
        QVERIFY(Find<QLineEdit>(w, "EditAsr").font().bold());
        QVERIFY(!Find<QLineEdit>(w, "EditZuhr").font().bold());
        QCOMPARE(Find<QLabel>(w, "LblCountdown").text(), QStringLiteral("Maghrib in 2 h 16 min"));

        // A message gets the narrow status bar to itself; the countdown returns after it.
        w.show();
        w.statusBar()->showMessage(QStringLiteral("New times for Paris"));
        QVERIFY(!Find<QLabel>(w, "LblCountdown").isVisible());
        w.statusBar()->clearMessage();
        QVERIFY(Find<QLabel>(w, "LblCountdown").isVisible());
    }

    void TheSoundStopsFromTheWindowTheTrayAndEscape() {
        FakeNotificationServer server;
        QVERIFY(server.Start());
        Fixture fx;
        fx.WriteConfig();
        fx.tray = TrayUse::Always;
        AlertSettings settings;
        settings.prayers[Asr].sound.kind = AlertSoundKind::DefaultChime;
        settings.volume = 20;
        IniFile ini(ToFilePath(fx.File("Duskwheel.ini")));
        AlertSettingsToIni(settings, ini);
        QVERIFY(ini.Save());
        // The shipped chime, where the program's shared files are.
        QFile chime(QCoreApplication::applicationDirPath() + QStringLiteral("/chime.wav"));
        QVERIFY(chime.open(QIODevice::ReadOnly));
        fx.WriteFile(QStringLiteral("chime.wav"), chime.readAll());
        fx.now = Paris(14, 39, 30);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Timer1Timer();
        QPushButton& stop = Find<QPushButton>(w, "BtnStopAdhan");
        QAction& trayStop = Find<QAction>(*TrayIconOf(w)->contextMenu(), "StopAdhan1");
        QVERIFY(!stop.isVisible());
        QVERIFY(!trayStop.isVisible());

        fx.now = Paris(14, 40, 0);
        w.Timer1Timer();
        QTRY_VERIFY(!server.Calls().empty());
        QCOMPARE(server.Calls().back().summary, QStringLiteral("Asr 14:40"));
        QVERIFY(stop.isVisible());
        QVERIFY(trayStop.isVisible());
        QTest::mouseClick(&stop, Qt::LeftButton);
        QVERIFY(!stop.isVisible());
        QVERIFY(!trayStop.isVisible());

        // The "Test" button plays it again; the tray menu stops it.
        MenuItem(w, "Alerts1").trigger();
        QTest::mouseClick(&In<QPushButton>(AlertsWindow(w), "BtnTestAsr"), Qt::LeftButton);
        QVERIFY(stop.isVisible());
        trayStop.trigger();
        QVERIFY(!stop.isVisible());

        // And once more, Escape in the main window.
        QTest::mouseClick(&In<QPushButton>(AlertsWindow(w), "BtnTestAsr"), Qt::LeftButton);
        AlertsWindow(w).hide();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(stop.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!stop.isVisible());

        // "Open" on a notice brings the main window back from the tray.
        w.hide();
        server.InvokeAction(server.Calls().back().id, QStringLiteral("open"));
        QTRY_VERIFY(w.isVisible());
    }

    void WithoutServiceOrTrayTheStatusBarTells() {
        Fixture fx;
        fx.WriteConfig();
        fx.tray = TrayUse::Never;
        fx.now = Paris(16, 55, 50);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.Timer1Timer();
        fx.now = Paris(16, 56, 2);
        w.Timer1Timer();
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Maghrib 16:56 - France, Paris"));
        QVERIFY(fx.messages.empty()); // never a modal box
    }
};

QTEST_MAIN(AlertsWindowTest)
#include "alerts_window_test.moc"
