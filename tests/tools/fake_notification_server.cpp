/*
 * Stands in for the desktop notification service on a connection of its own to the session bus.
 * Start exports this object's slots at the protocol's path and claims its name, and Stop releases
 * both. Notify records each call with the id it hands out, while InvokeAction and CloseByUser emit
 * the signals a real service sends when the user acts.
 */
#include "fake_notification_server.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace duskwheel::test {

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kName = QStringLiteral("org.freedesktop.Notifications");
// A separate named connection, so claiming and releasing the service name leaves the default
// session connection alone.
const QString kConnection = QStringLiteral("duskwheel-fake-notification-server");
} // namespace

FakeNotificationServer::FakeNotificationServer()
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection)) {}

FakeNotificationServer::~FakeNotificationServer() {
    Stop();
    QDBusConnection::disconnectFromBus(kConnection);
}

bool FakeNotificationServer::Start() {
    if (!bus_.isConnected()) {
        return false;
    }
    // started_ is true only when both the object and the name are registered.
    started_ = bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
               bus_.registerService(kName);
    return started_;
}

void FakeNotificationServer::Stop() {
    if (started_) {
        bus_.unregisterService(kName);
        bus_.unregisterObject(kPath);
        started_ = false;
    }
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& icon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int timeout) {
    // As the freedesktop notification protocol asks: a notice that replaces one
    // keeps its id.
    const uint id = replacesId != 0 ? replacesId : nextId_++;
    // The record keeps the id handed out, for tests to compare with the client's own mapping.
    calls_.push_back({appName, replacesId, icon, summary, body, actions, hints, timeout, id});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id) {
    // Reason 3 means closed by a CloseNotification call.
    SendSignal(QStringLiteral("NotificationClosed"), {id, 3u});
}

QStringList FakeNotificationServer::GetCapabilities() {
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

// Qt D-Bus sends the three reference arguments as further reply values after the returned name.
QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                     QString& specVersion) {
    vendor = QStringLiteral("duskwheel tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

void FakeNotificationServer::InvokeAction(uint id, const QString& action) {
    SendSignal(QStringLiteral("ActionInvoked"), {id, action});
}

void FakeNotificationServer::CloseByUser(uint id) {
    SendSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void FakeNotificationServer::SendSignal(const QString& name, const QVariantList& arguments) {
    // Signals leave from the protocol's path and interface, where clients listen for them.
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kName, name);
    signal.setArguments(arguments);
    bus_.send(signal);
}

} // namespace duskwheel::test
