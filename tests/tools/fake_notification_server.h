#pragma once
// A notification service of the tests' own on the session bus: it takes the
// name org.freedesktop.Notifications on a connection of its own (so its
// replies and signals cross the bus daemon as a real service's do), records
// every Notify call, and sends the signals a user's click would.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace duskwheel::test {

struct NotifyCall {
    QString appName;
    uint replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
    uint id = 0; // the id answered
};

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    FakeNotificationServer();
    ~FakeNotificationServer() override;

    // Takes the name on the session bus; false when there is no bus or the
    // name is held by someone else.
    bool Start();
    void Stop();

    const std::vector<NotifyCall>& Calls() const { return calls_; }

    // What the desktop sends when the user presses a button or closes a notice.
    void InvokeAction(uint id, const QString& action);
    void CloseByUser(uint id);

  public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

  private:
    void SendSignal(const QString& name, const QVariantList& arguments);

    QDBusConnection bus_;
    std::vector<NotifyCall> calls_;
    uint nextId_ = 1;
    bool started_ = false;
};

} // namespace duskwheel::test
