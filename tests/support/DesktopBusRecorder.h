#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace orvelle::test {

// Stands in for the desktop's services on a private bus: the screen saver, the
// notifications and the login manager. It records every call and answers as they do
// (a cookie, a notification id, an inhibitor descriptor), and records the taskbar's
// LauncherEntry signals.
class DesktopBusRecorder : public QDBusVirtualObject {
    Q_OBJECT
public:
    struct Call {
        QString interface;
        QString member;
        QVariantList arguments;
    };

    // Takes the services' names on `bus`: screen saver, notifications and login manager.
    explicit DesktopBusRecorder(QDBusConnection bus);
    ~DesktopBusRecorder() override;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString&) const override { return {}; }

    QList<Call> callsTo(const QString& member) const;
    // Whether the login manager's last inhibitor is still held open by its taker.
    bool sleepInhibitorHeld() const;

    QList<Call> calls;
    QStringList launcherUris;
    QList<QVariantMap> launcherUpdates;

private Q_SLOTS:
    void launcherUpdate(const QDBusMessage& message);

private:
    QDBusConnection m_bus;
    uint m_nextCookie = 41;
    int m_inhibitorReadEnd = -1;
};

} // namespace orvelle::test
