/*
 * Starts a dbus-daemon child for each object, reads the address it prints, and hands out named
 * connections to it. The destructor disconnects those names and stops the daemon. If the daemon
 * does not start or prints no address, m_problem holds the reason and the address stays empty,
 * which makes isRunning false.
 */
#include "support/PrivateBus.h"

#include <QDeadlineTimer>

namespace orvelle::test {

PrivateBus::PrivateBus() {
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
    // stderr goes to the test's output, and stdout is kept for reading the address.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000)) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    const QDeadlineTimer deadline(10000);
    // Waits at most 10 s in all for one full line, stopping early if the daemon exits.
    while (!m_daemon.canReadLine() && !deadline.hasExpired() &&
           m_daemon.state() == QProcess::Running)
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_problem = QStringLiteral("dbus-daemon printed no address");
}

PrivateBus::~PrivateBus() {
    // Connections are dropped before the daemon is stopped.
    for (const QString& name : m_names)
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        // Asks the daemon to end first, and kills it only if it is still running after 5 s.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    m_names.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace orvelle::test
