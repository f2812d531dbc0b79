#include "desktop_notifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace duskwheel::io {

namespace {

// The notification service's urgency levels (a byte, as the service reads
// it): a missed prayer is told without drawing the eye.
constexpr uchar kLowUrgency = 0;
constexpr uchar kNormalUrgency = 1;

} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent, const QDBusConnection& bus)
    : QObject(parent), bus_(bus) {
    if (!bus_.isConnected()) {
        return;
    }
    // Signals of any sender on the path: the service that answers may be
    // replaced while the program runs (a desktop restarted), and the ids it
    // hands out are matched against the notices this object sent.
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(OnNotificationClosed(uint, uint)));
}

bool DesktopNotifier::ServiceAvailable() const {
    if (!bus_.isConnected() || bus_.interface() == nullptr) {
        return false;
    }
    const QDBusConnectionInterface* bus = bus_.interface();
    if (bus->isServiceRegistered(kService).value()) {
        return true;
    }
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kService);
}

bool DesktopNotifier::Show(const DesktopNotice& notice) {
    if (!ServiceAvailable()) {
        return false;
    }
    QStringList actions;
    if (notice.offerStop) {
        actions << kStopAction << tr("Stop");
    }
    if (notice.offerOpen) {
        actions << kOpenAction << tr("Open");
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue<uchar>(notice.quiet ? kLowUrgency : kNormalUrgency));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("duskwheel"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-duskwheel.prayer"));

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << QStringLiteral("Duskwheel") << ids_.value(notice.key, 0u) << QStringLiteral("duskwheel")
         << notice.summary << notice.body << actions << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    const QString key = notice.key;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    emit Failed(key, reply.error().message());
                    return;
                }
                ids_.insert(key, reply.value());
            });
    return true;
}

void DesktopNotifier::Close(const QString& key) {
    const uint id = ids_.value(key, 0);
    if (id == 0 || !bus_.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    bus_.asyncCall(call);
}

QString DesktopNotifier::KeyOf(uint id) const {
    for (auto it = ids_.cbegin(); it != ids_.cend(); ++it) {
        if (it.value() == id) {
            return it.key();
        }
    }
    return {};
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    const QString key = KeyOf(id);
    if (key.isNull()) {
        return; // another program's notice
    }
    if (action == QLatin1String(kStopAction)) {
        emit StopRequested(key);
    } else if (action == QLatin1String(kOpenAction) || action == QLatin1String("default")) {
        emit OpenRequested(key);
    }
}

void DesktopNotifier::OnNotificationClosed(uint id, uint /*reason*/) {
    const QString key = KeyOf(id);
    if (key.isNull()) {
        return;
    }
    // Forgotten once gone, so a program that runs for months keeps no list of
    // every notice it ever sent; a later notice of the event is a new one.
    ids_.remove(key);
    emit Closed(key);
}

} // namespace duskwheel::io
