// The alerts as the desktop program gives them, on a clock the test sets:
// Paris on 21 December 2008 (UTC+1; Asr 14:40, Maghrib 16:56, Isha 18:46),
// a real session bus with a notification service of the tests' own, and a
// real audio server with a null output (tools/with_desktop_services.sh).

#include "alerts/alert_controller.h"
#include "audio_server_streams.h"
#include "fake_notification_server.h"
#include "reference_state.h"
#include "state/program_state.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace duskwheel;
using namespace duskwheel::ui;
using duskwheel::test::FakeNotificationServer;

namespace {

// Builds a time on a day of December 2008 at a fixed offset of 3600 seconds (UTC+1) rather than a
// named zone, so the expected prayer times never depend on the zone data of the machine running
// the test.
QDateTime Paris(int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(2008, 12, day), QTime(hour, minute, second), QTimeZone(3600));
}

// A controller over the reference Paris, its clock and outlets recorded.
struct Rig {
    // Each Rig starts from the reference state and a temporary files directory of its own, so
    // nothing one test writes can reach another.
    Rig() : state(duskwheel::test::ReferenceState()) {
        UiServices services;
        services.filesDir = dir.path();
        services.sharedDir = QCoreApplication::applicationDirPath(); // the built chime
        // The clock captures this and reads now on every call, so TickAt moves time by plain
        // assignment; the controller is declared last and so destroyed first, before the members
        // this lambda and the outlets read.
        services.clock = [this] { return now; };
        // With the timer off, time only advances through TickAt, so every step happens at the
        // exact moment the test names.
        services.startTimer = false;
        AlertOutlets outlets;
        // Returning false when hasTray is unset tells the controller there is no tray balloon,
        // which the fallback test relies on; title and text are joined with '|' so one string
        // comparison checks both.
        outlets.trayMessage = [this](const QString& title, const QString& text, bool) {
            if (!hasTray) {
                return false;
            }
            trayMessages << title + QLatin1Char('|') + text;
            return true;
        };
        outlets.statusMessage = [this](const QString& text) { statusMessages << text; };
        // Counted rather than flagged, so a test can tell one "open" from several.
        outlets.showMainWindow = [this] { ++mainWindowShown; };
        controller = std::make_unique<AlertController>(state, services, outlets);
    }

    // The clock is set before Tick, so the controller reads the new time on that very tick.
    void TickAt(const QDateTime& at) {
        now = at;
        controller->Tick();
    }

    QTemporaryDir dir;
    ProgramState state;
    // 10:00 is before Zuhr, which the "after sunrise" row puts at 12:49 (9:00 plus 3 h 49 min), so
    // a fresh Rig has passed no alert of the afternoon.
    QDateTime now = Paris(21, 10, 0);
    bool hasTray = false;
    QStringList trayMessages, statusMessages;
    int mainWindowShown = 0;
    std::unique_ptr<AlertController> controller;
};

// Only Asr gets a sound and one reminder; every other prayer keeps the AlertSettings defaults.
AlertSettings AsrWithChimeAndReminder(int minutes) {
    AlertSettings settings;
    settings.prayers[Asr].sound.kind = AlertSoundKind::DefaultChime;
    settings.prayers[Asr].reminders = {minutes};
    settings.volume = 30;
    return settings;
}

} // namespace

class AlertControllerTest : public QObject {
    Q_OBJECT

  private slots:
    // Both a reachable session bus and PULSE_SERVER are needed; without either, the whole case is
    // skipped rather than failed.
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected() ||
            qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
            QSKIP("run under with_desktop_services.sh");
        }
    }

    // The reminder, then the time with its sound, stopped from the notice.
    void ReminderTimeSoundAndStop() {
        // The server takes the bus name before the controller exists, so every notice of this test
        // goes through it.
        FakeNotificationServer server;
        QVERIFY(server.Start());
        Rig rig;
        rig.controller->SetSettings(AsrWithChimeAndReminder(15));

        // 14:24:30 is 15 min 30 s before Asr at 14:40, just outside the 15-minute reminder; the
        // short wait lets a wrong notice arrive before none is counted.
        rig.TickAt(Paris(21, 14, 24, 30));
        QTest::qWait(100);
        QCOMPARE(server.Calls().size(), std::size_t{0});

        // 14:25:00 is exactly 15 minutes before 14:40, so the reminder is due on this tick.
        rig.TickAt(Paris(21, 14, 25, 0));
        QTRY_COMPARE(server.Calls().size(), std::size_t{1});
        QCOMPARE(server.Calls()[0].summary, QStringLiteral("Asr in 15 min, at 14:40"));
        QCOMPARE(server.Calls()[0].body, QStringLiteral("France, Paris"));
        QCOMPARE(server.Calls()[0].actions, (QStringList{"open", "Open"}));
        QVERIFY(!rig.controller->SoundPlaying()); // reminders are silent

        // One second past 14:40 the time itself has come, and its notice carries "stop" ahead of
        // "open" because a sound is playing.
        rig.TickAt(Paris(21, 14, 40, 1));
        QTRY_COMPARE(server.Calls().size(), std::size_t{2});
        const auto& atTime = server.Calls()[1];
        QCOMPARE(atTime.summary, QStringLiteral("Asr 14:40"));
        QCOMPARE(atTime.body, QStringLiteral("France, Paris"));
        QCOMPARE(atTime.actions, (QStringList{"stop", "Stop", "open", "Open"}));
        QVERIFY(rig.controller->SoundPlaying());
        // The stream must show on the audio server itself, not only in the controller's flag; up
        // to 10 s is allowed for the server to report it.
        QTRY_COMPARE_WITH_TIMEOUT(StreamsOnServer(), 1, 10000);

        // The action comes back as a bus signal, as from a click on the desktop, so the controller
        // has to be listening for it.
        server.InvokeAction(atTime.id, QStringLiteral("stop"));
        QTRY_VERIFY(!rig.controller->SoundPlaying());
        QTRY_COMPARE_WITH_TIMEOUT(StreamsOnServer(), 0, 10000);

        server.InvokeAction(atTime.id, QStringLiteral("open"));
        QTRY_COMPARE(rig.mainWindowShown, 1);

        // Each event once, however often the clock is read or set back.
        rig.TickAt(Paris(21, 14, 40, 30));
        // Setting the clock back an hour to 13:40:30 and then forward past 14:40 again must not
        // repeat the reminder or the Asr notice.
        rig.TickAt(Paris(21, 13, 40, 30));
        rig.TickAt(Paris(21, 14, 41, 0));
        QTest::qWait(200);
        QCOMPARE(server.Calls().size(), std::size_t{2});
        // With the service present, nothing may fall back to the status bar.
        QVERIFY(rig.statusMessages.isEmpty());
    }

    // A sleep across Asr and Maghrib: nothing plays, one quiet notice names them.
    void WakingLateTellsWhatWasMissedOnce() {
        FakeNotificationServer server;
        QVERIFY(server.Start());
        Rig rig;
        rig.controller->SetSettings(AsrWithChimeAndReminder(15));
        // From 14:00 straight to 17:30 passes the reminder at 14:25, Asr at 14:40 and Maghrib at
        // 16:56 in a single tick.
        rig.TickAt(Paris(21, 14, 0));
        rig.TickAt(Paris(21, 17, 30));
        QTRY_COMPARE(server.Calls().size(), std::size_t{1});
        const auto& missed = server.Calls()[0];
        QVERIFY2(missed.body.contains("Asr 14:40") && missed.body.contains("Maghrib 16:56"),
                 qPrintable(missed.body));
        // Urgency 0 is "low" in the desktop notification hints, the quiet kind of notice.
        QCOMPARE(missed.hints.value("urgency").value<uchar>(), uchar{0});
        QVERIFY(!rig.controller->SoundPlaying());
        rig.TickAt(Paris(21, 17, 31));
        QTest::qWait(200);
        QCOMPARE(server.Calls().size(), std::size_t{1});
    }

    // A file that cannot be played: the notice still shows, and one message
    // says which file.
    void UnplayableFileStillNotifies() {
        FakeNotificationServer server;
        QVERIFY(server.Start());
        Rig rig;
        AlertSettings settings;
        // A file sound whose path does not exist, with no reminder set.
        settings.prayers[Asr].sound = {AlertSoundKind::File, "/nonexistent/adhan.ogg"};
        rig.controller->SetSettings(settings);
        rig.TickAt(Paris(21, 14, 39, 30));
        // Crossing 14:40 between these two ticks makes Asr due: one notice for the time and one
        // naming the file are expected.
        rig.TickAt(Paris(21, 14, 40, 0));
        QTRY_COMPARE(server.Calls().size(), std::size_t{2});
        QStringList summaries;
        QString problem;
        for (const auto& call : server.Calls()) {
            summaries << call.summary;
            if (call.body.contains("adhan.ogg")) {
                problem = call.body;
            }
            // No notice offers "stop", since no sound ever started.
            QVERIFY(!call.actions.contains("stop"));
        }
        QVERIFY2(summaries.contains("Asr 14:40"), qPrintable(summaries.join(", ")));
        QVERIFY2(!problem.isEmpty(), qPrintable(summaries.join(", ")));
        QVERIFY(!rig.controller->SoundPlaying());
    }

    // Without the notification service: the tray's balloon, else the status bar.
    void WithoutTheServiceTheTrayThenTheStatusBar() {
        // No notification server is started in this test; each pass builds a fresh Rig, once with
        // a tray and once without.
        for (const bool tray : {true, false}) {
            Rig rig;
            rig.hasTray = tray;
            // Crossing 16:56 with default settings, which already alert for Maghrib at its time.
            rig.TickAt(Paris(21, 16, 55, 30));
            rig.TickAt(Paris(21, 16, 56, 5));
            // The tray form is joined by the Rig's own '|'; the status bar form with " - " comes
            // from the controller.
            const QString expected = tray ? QStringLiteral("Maghrib 16:56|France, Paris")
                                          : QStringLiteral("Maghrib 16:56 - France, Paris");
            QCOMPARE(tray ? rig.trayMessages : rig.statusMessages, QStringList{expected});
            QVERIFY((tray ? rig.statusMessages : rig.trayMessages).isEmpty());
        }
    }

    // The countdown and the current prayer, across midnight.
    void CountdownAndCurrentPrayer_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<int>("current"); // -1: none
        // The day of the month the current prayer belongs to; 0 where no prayer is current.
        QTest::addColumn<int>("currentDay");
        // 13:36 is 1 h 04 min before Asr at 14:40, and Zuhr is the current prayer.
        QTest::newRow("before Asr") << Paris(21, 13, 36) << "Asr in 1 h 04 min" << int(Zuhr) << 21;
        // After sunrise no prayer is current until Zuhr.
        QTest::newRow("after sunrise") << Paris(21, 9, 0) << "Zuhr in 3 h 49 min" << -1 << 0;
        // At 7:00 Fajr is current and Chourouk follows at 8:42.
        QTest::newRow("Fajr") << Paris(21, 7, 0) << "Chourouk in 1 h 42 min" << int(Fajr) << 21;
        // At 00:30 on the 22nd, Isha of the 21st is still current; the countdown is left empty
        // because only its "Fajr in " start is checked.
        QTest::newRow("Isha after midnight") << Paris(22, 0, 30) << "" << int(Isha) << 21;
    }
    void CountdownAndCurrentPrayer() {
        QFETCH(QDateTime, at);
        QFETCH(QString, countdown);
        QFETCH(int, current);
        QFETCH(int, currentDay);
        Rig rig;
        rig.TickAt(at);
        // An empty expected countdown means only the prefix is checked.
        if (!countdown.isEmpty()) {
            QCOMPARE(rig.controller->CountdownText(), countdown);
        } else {
            QVERIFY2(rig.controller->CountdownText().startsWith("Fajr in "),
                     qPrintable(rig.controller->CountdownText()));
        }
        const auto now = rig.controller->Current();
        // A current prayer must be present exactly when the row gives one (current >= 0).
        QCOMPARE(now.has_value(), current >= 0);
        if (now) {
            QCOMPARE(int(now->prayer), current);
            QCOMPARE(now->date.day, currentDay);
        }
    }

    // The "Test" buttons play the chosen sound until stopped.
    void TestSoundPlaysAndStops() {
        Rig rig;
        QSignalSpy state(rig.controller.get(), &AlertController::SoundStateChanged);
        // Volume 20; the file path is left empty because the default chime needs none.
        rig.controller->TestSound({AlertSoundKind::DefaultChime, {}}, 20);
        QVERIFY(rig.controller->SoundPlaying());
        rig.controller->StopSound();
        QVERIFY(!rig.controller->SoundPlaying());
        // Exactly two changes: true when the sound starts, false when it stops.
        QCOMPARE(state.count(), 2);
        QCOMPARE(state[0][0].toBool(), true);
        QCOMPARE(state[1][0].toBool(), false);
    }
};

// QTEST_MAIN supplies main() and the application object whose event loop the qWait and QTRY_
// checks spin.
QTEST_MAIN(AlertControllerTest)
#include "alert_controller_test.moc"
