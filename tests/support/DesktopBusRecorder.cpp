/*
 * Registers itself on a bus connection under the screen saver, notifications and login manager
 * names. It logs each call it receives into calls and answers it with a reply shaped like the real
 * service's. ScreenSaver Inhibit gets rising cookies. Notify gets id 7. The login manager's
 * Inhibit gets the write end of a new pipe, whose read end the recorder keeps so
 * sleepInhibitorHeld can tell whether the taker still holds it. The recorder also collects
 * LauncherEntry Update signals from any sender. The destructor drops the objects and names and
 * closes the kept pipe end.
 */
#include "support/DesktopBusRecorder.h"

#include <QDBusArgument>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace orvelle::test {

namespace {

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kLogin = QStringLiteral("org.freedesktop.login1");

} // namespace

DesktopBusRecorder::DesktopBusRecorder(QDBusConnection bus) : m_bus(bus) {
    m_bus.registerService(kScreenSaver);
    m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this);
    m_bus.registerService(kNotifications);
    m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), this);
    m_bus.registerService(kLogin);
    m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), this);
    // Empty service and path match the signal from any sender and object.
    m_bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                  QStringLiteral("Update"), this, SLOT(launcherUpdate(QDBusMessage)));
}

DesktopBusRecorder::~DesktopBusRecorder() {
    for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"),
                                QStringLiteral("/org/freedesktop/Notifications"),
                                QStringLiteral("/org/freedesktop/login1")})
        m_bus.unregisterObject(path);
    for (const QString& name : {kScreenSaver, kNotifications, kLogin})
        m_bus.unregisterService(name);
    if (m_inhibitorReadEnd >= 0)
        ::close(m_inhibitorReadEnd);
}

bool DesktopBusRecorder::handleMessage(const QDBusMessage& message,
                                       const QDBusConnection& connection) {
    // Every message is logged first, even those that get an empty reply or fail below.
    calls.append({message.interface(), message.member(), message.arguments()});
    QVariantList answer;
    if (message.member() == QLatin1String("Inhibit") && message.interface() == kScreenSaver) {
        // Cookies run 41, 42, … in call order.
        answer << m_nextCookie++;
    } else if (message.member() == QLatin1String("Notify")) {
        answer << uint(7);
    } else if (message.member() == QLatin1String("Inhibit")) {
        // As the login manager does: the inhibitor lasts until its taker closes the descriptor.
        int ends[2];
        // If the pipe cannot be made, the call stays logged but no reply is sent.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        // Only the newest inhibitor is tracked. Closing an earlier read end means
        // sleepInhibitorHeld speaks only for the latest taker.
        if (m_inhibitorReadEnd >= 0)
            ::close(m_inhibitorReadEnd);
        m_inhibitorReadEnd = ends[0];
        answer << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
        ::close(ends[1]);
    }
    connection.send(message.createReply(answer));
    return true;
}

QList<DesktopBusRecorder::Call> DesktopBusRecorder::callsTo(const QString& member) const {
    QList<Call> found;
    for (const Call& call : calls)
        if (call.member == member)
            found.append(call);
    return found;
}

bool DesktopBusRecorder::sleepInhibitorHeld() const {
    // No inhibitor taken yet counts as not held.
    if (m_inhibitorReadEnd < 0)
        return false;
    // Nothing is ever written: readable means the last writer closed its end.
    pollfd wait{m_inhibitorReadEnd, POLLIN, 0};
    // With a zero timeout, poll returns 0 when no event is pending. Once every write end is
    // closed, the hang-up event makes it return 1.
    return ::poll(&wait, 1, 0) == 0;
}

void DesktopBusRecorder::launcherUpdate(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The first argument is kept as the URI and the second as a property map. Signals with any
    // other argument count are ignored.
    if (arguments.size() != 2)
        return;
    launcherUris.append(arguments[0].toString());
    launcherUpdates.append(qdbus_cast<QVariantMap>(arguments[1]));
}

} // namespace orvelle::test
