// The desktop notices against a real session bus (the test runs under
// dbus-run-session) and a notification service of the tests' own.

#include "desktop_notifier.h"
#include "fake_notification_server.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

using duskwheel::io::DesktopNotice;
using duskwheel::io::DesktopNotifier;
using duskwheel::test::FakeNotificationServer;

// Every test that needs the service starts its own FakeNotificationServer, whose destructor
// releases the service name before the next test.
class DesktopNotifierTest : public QObject {
    Q_OBJECT

  private:
    // Its key is what the notifier maps to the server's id and what the action, close and failure
    // signals carry back.
    static DesktopNotice AsrNotice() {
        DesktopNotice n;
        n.key = QStringLiteral("2026-12-13 Asr time");
        n.summary = QStringLiteral("Asr 14:40");
        n.body = QStringLiteral("France, Paris");
        return n;
    }

  private slots:
    // Runs before every other test; skipping here skips them all.
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected()) {
            QSKIP("no session bus: run under dbus-run-session");
        }
    }

    // Declared first, so it runs before any test has started a fake server on this bus.
    void NoServiceNoNotice() {
        DesktopNotifier notifier;
        QVERIFY(!notifier.ServiceAvailable());
        QVERIFY(!notifier.Show(AsrNotice()));
    }

    void NoticeCarriesPrayerTimeTownAndActions() {
        FakeNotificationServer server;
        QVERIFY(server.Start());
        DesktopNotifier notifier;
        QVERIFY(notifier.ServiceAvailable());

        DesktopNotice notice = AsrNotice();
        notice.offerStop = true;
        QVERIFY(notifier.Show(notice));
        // The call reaches the server over the bus, so the check spins the event loop until Notify
        // has run.
        QTRY_COMPARE(server.Calls().size(), std::size_t{1});
        const auto& call = server.Calls()[0];
        QCOMPARE(call.appName, QStringLiteral("Duskwheel"));
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.summary, QStringLiteral("Asr 14:40"));
        QCOMPARE(call.body, QStringLiteral("France, Paris"));
        // Actions come as identifier and label pairs; offerStop puts the stop pair ahead of open.
        QCOMPARE(call.actions, (QStringList{"stop", "Stop", "open", "Open"}));
        // Urgency 1 is the protocol's normal level; the quiet notice below expects 0, low.
        QCOMPARE(call.hints.value("urgency").value<uchar>(), uchar{1});
        // The id reaches the notifier only with the reply to Notify, hence another wait.
        QTRY_COMPARE(notifier.IdOf(notice.key), call.id);

        // Without a sound there is nothing to stop; a missed notice is quiet.
        DesktopNotice quiet = AsrNotice();
        quiet.key = QStringLiteral("missed");
        quiet.quiet = true;
        QVERIFY(notifier.Show(quiet));
        QTRY_COMPARE(server.Calls().size(), std::size_t{2});
        QCOMPARE(server.Calls()[1].actions, (QStringList{"open", "Open"}));
        QCOMPARE(server.Calls()[1].hints.value("urgency").value<uchar>(), uchar{0});
    }

    void SameEventReplacesItsNoticeOthersDoNot() {
        FakeNotificationServer server;
        QVERIFY(server.Start());
        DesktopNotifier notifier;
        const DesktopNotice asr = AsrNotice();
        QVERIFY(notifier.Show(asr));
        QTRY_VERIFY(notifier.IdOf(asr.key) != 0);
        const uint first = notifier.IdOf(asr.key);

        DesktopNotice again = asr;
        again.offerStop = false;
        QVERIFY(notifier.Show(again));
        DesktopNotice maghrib = asr;
        maghrib.key = QStringLiteral("2026-12-13 Maghrib time");
        QVERIFY(notifier.Show(maghrib));
        QTRY_COMPARE(server.Calls().size(), std::size_t{3});
        // A second notice with the same key passes the first id as replacesId, and the fake hands
        // that id back; a new key sends 0 and gets a fresh id.
        QCOMPARE(server.Calls()[1].replacesId, first);
        QCOMPARE(server.Calls()[2].replacesId, 0u);
        QVERIFY(server.Calls()[2].id != first);
    }

    void ActionsComeBackAsTheEventsKey() {
        FakeNotificationServer server;
        QVERIFY(server.Start());
        DesktopNotifier notifier;
        QSignalSpy stop(&notifier, &DesktopNotifier::StopRequested);
        QSignalSpy open(&notifier, &DesktopNotifier::OpenRequested);
        QSignalSpy closed(&notifier, &DesktopNotifier::Closed);
        DesktopNotice notice = AsrNotice();
        notice.offerStop = true;
        QVERIFY(notifier.Show(notice));
        QTRY_VERIFY(notifier.IdOf(notice.key) != 0);
        const uint id = notifier.IdOf(notice.key);

        // An id the notifier never received must raise no signal; the stop count of exactly one
        // shows it was ignored.
        server.InvokeAction(id + 100, QStringLiteral("stop")); // another program's notice
        server.InvokeAction(id, QStringLiteral("stop"));
        QTRY_COMPARE(stop.count(), 1);
        QCOMPARE(stop[0][0].toString(), notice.key);
        server.InvokeAction(id, QStringLiteral("open"));
        QTRY_COMPARE(open.count(), 1);
        QCOMPARE(open[0][0].toString(), notice.key);

        // Reason 2 means dismissed by the user: Closed fires, the key loses its id, and no stop
        // follows.
        server.CloseByUser(id);
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(notifier.IdOf(notice.key), 0u);
        QCOMPARE(stop.count(), 1);
    }

    // The name is owned by a connection that exports nothing at the notification path, so the bus
    // refuses the Notify call; Show still accepts the notice and the refusal arrives later as
    // Failed with its key.
    void RefusedCallIsReported() {
        // A service name held by an object that is no notification service.
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("squatter"));
        QVERIFY(other.registerService(QStringLiteral("org.freedesktop.Notifications")));
        DesktopNotifier notifier;
        QSignalSpy failed(&notifier, &DesktopNotifier::Failed);
        QVERIFY(notifier.Show(AsrNotice()));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed[0][0].toString(), AsrNotice().key);
        other.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("squatter"));
    }
};

// Builds a QCoreApplication, enough for the bus and the signal spies without a display.
QTEST_GUILESS_MAIN(DesktopNotifierTest)
#include "desktop_notifier_test.moc"
