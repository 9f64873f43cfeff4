#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvelle::test {

// A session bus of the test's own (`dbus-daemon --session`), ended with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // Why the bus did not start, for the test's message.
    QString problem() const { return m_problem; }
    QString address() const { return m_address; }
    // A new connection to the bus under `name`; each name is one client of the bus.
    QDBusConnection connect(const QString& name);

private:
    QProcess m_daemon;
    QString m_address;
    QString m_problem;
    QStringList m_names;
};

} // namespace orvelle::test
