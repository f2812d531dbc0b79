#pragma once
// The desktop's notices through the freedesktop notification service on the
// session bus (org.freedesktop.Notifications). Each notice carries a key, the
// identity of the event it tells of: a second notice with the same key
// replaces the first on screen instead of piling up beside it. The buttons a
// user presses come back as signals naming that key. Nothing here waits on
// the bus: a service that is slow or gone never holds up the program's clock,
// and a call that fails is reported so the caller can tell the user another
// way.

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

namespace duskwheel::io {

struct DesktopNotice {
    QString key;     // the event: the same key replaces the earlier notice
    QString summary; // the first line, in bold on most desktops
    QString body;
    bool offerStop = false; // a "Stop" button, while a sound plays
    bool offerOpen = true;  // an "Open" button, to bring up the main window
    bool quiet = false;     // low urgency: a notice of what was missed
};

class DesktopNotifier : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";
    static constexpr const char* kStopAction = "stop";
    static constexpr const char* kOpenAction = "open";

    explicit DesktopNotifier(QObject* parent = nullptr,
                             const QDBusConnection& bus = QDBusConnection::sessionBus());

    // Whether a notification service is there to take a notice: running, or
    // one the bus starts on the first call.
    bool ServiceAvailable() const;

    // Sends the notice; false when there is no service to take it. The answer
    // comes later: a refusal is told by Failed.
    bool Show(const DesktopNotice& notice);

    // Takes the notice of `key` off the screen, where it is still there.
    void Close(const QString& key);

    // The service's number of the last notice shown for `key`; 0: none.
    uint IdOf(const QString& key) const { return ids_.value(key, 0); }

  signals:
    void StopRequested(const QString& key);
    void OpenRequested(const QString& key);
    void Closed(const QString& key);
    void Failed(const QString& key, const QString& why);

  private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

  private:
    QString KeyOf(uint id) const;

    QDBusConnection bus_;
    QHash<QString, uint> ids_;
};

} // namespace duskwheel::io
