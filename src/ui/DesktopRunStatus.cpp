/*
 * Mirrors a stamping run on the desktop over D-Bus: a percent in the window title, progress and
 * files left on the launcher entry, and holds on the screen saver and on sleep. When the window is
 * not active, a notification follows at the end. Calls are expected as runStarted, any number of
 * progress calls, then runEnded, and each is ignored when the running state does not fit it.
 * Inhibit answers arrive asynchronously, so each run carries a number and a late answer for an
 * ended run is undone. Each desktop call is skipped on a bus that is not connected.
 */
#include "ui/DesktopRunStatus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kLauncherEntry = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString kInhibitReason = QStringLiteral("Stamping videos");
// A desktop service that does not answer in this time is taken to be absent.
constexpr int kAnswerMs = 10000;

// Calls a method and hands its answer, when one comes, to `answered`.
template <typename Answered>
void callAndThen(QObject* owner, const QDBusConnection& bus, const QDBusMessage& call,
                 Answered answered) {
    // The watcher is a child of `owner`, and `owner` is also the connection's context, so an
    // answer arriving after owner is destroyed runs nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerMs), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                     [watcher, answered](QDBusPendingCallWatcher*) {
                         answered(*watcher);
                         // deleteLater is used instead of delete because the watcher is still
                         // emitting finished.
                         watcher->deleteLater();
                     });
}

// Ends the screen saver's hold that `cookie` names.
QDBusMessage unInhibitCall(uint cookie) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("UnInhibit"));
    call << cookie;
    return call;
}

// The program's desktop entry, which the taskbar and the notifications name it by.
QString desktopEntry() {
    const QString entry = QGuiApplication::desktopFileName();
    // Falls back to "orvelle" when the application set no desktop file name.
    return entry.isEmpty() ? QStringLiteral("orvelle") : entry;
}

} // namespace

DesktopRunStatus::DesktopRunStatus(QWidget& window, const QDBusConnection& session,
                                   const QDBusConnection& system)
    : m_window(window), m_session(session), m_system(system) {}

DesktopRunStatus::~DesktopRunStatus() {
    // Releases the holds and hides the launcher progress. The title is left as it is and no
    // notification is sent.
    if (m_running) {
        release();
        showOnTaskbar(false, 0, 0);
    }
}

void DesktopRunStatus::runStarted() {
    // A second start during a run is ignored, so the saved title stays the idle one and never
    // becomes a percent title.
    if (m_running)
        return;
    m_running = true;
    ++m_runNumber;
    m_idleTitle = m_window.windowTitle();
    // -1 matches no real percent or count, so the first progress call always updates.
    m_shownPercent = -1;
    m_shownFilesLeft = -1;
    inhibit();
}

void DesktopRunStatus::progress(double done, int filesLeft) {
    if (!m_running)
        return;
    // Floor, then clamp: done 0.437 gives 43, 1.2 gives 100, and a negative done gives 0.
    const int percent = std::clamp(int(std::floor(done * 100)), 0, 100);
    // Whole percents only: the title and the taskbar change about a hundred times a run.
    if (percent == m_shownPercent && filesLeft == m_shownFilesLeft)
        return;
    m_shownPercent = percent;
    m_shownFilesLeft = filesLeft;
    // The title becomes the percent, a separator and the idle title saved at start, and runEnded
    // restores exactly that idle title.
    m_window.setWindowTitle(
        QStringLiteral("%1 % %2 %3").arg(percent).arg(QChar(0x2014)).arg(m_idleTitle));
    showOnTaskbar(true, std::clamp(done, 0.0, 1.0), filesLeft);
}

void DesktopRunStatus::runEnded(int stamped, int failed, bool windowActive) {
    if (!m_running)
        return;
    m_running = false;
    m_window.setWindowTitle(m_idleTitle);
    showOnTaskbar(false, 0, 0);
    release();
    // The notification is sent only when the window is not active.
    if (!windowActive)
        notifyEnd(stamped, failed);
}

void DesktopRunStatus::inhibit() {
    const quint64 run = m_runNumber;
    // `current` is true only while this same run is still going; a later run has a higher number.
    const auto current = [this, run] { return m_running && m_runNumber == run; };
    if (m_session.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
        // The screen saver's Inhibit takes an application name and a reason, and answers with a
        // cookie that UnInhibit later hands back.
        call << m_idleTitle << kInhibitReason;
        callAndThen(this, m_session, call, [this, current](QDBusPendingCallWatcher& answer) {
            const QDBusPendingReply<uint> cookie = answer;
            if (cookie.isError())
                return;
            if (current()) {
                m_screenSaverCookie = cookie.value();
                return;
            }
            // The run ended before the answer came.
            m_session.send(unInhibitCall(cookie.value()));
        });
    }
    if (m_system.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager,
                                                           QStringLiteral("Inhibit"));
        // Holds both sleep and idle in blocking mode. The answer is a file descriptor, and closing
        // it ends the hold.
        call << QStringLiteral("sleep:idle") << m_idleTitle << kInhibitReason
             << QStringLiteral("block");
        callAndThen(this, m_system, call, [this, current](QDBusPendingCallWatcher& answer) {
            const QDBusPendingReply<QDBusUnixFileDescriptor> inhibitor = answer;
            // The inhibitor lasts while its descriptor is open; a late one closes here.
            if (!inhibitor.isError() && current())
                m_sleepInhibitor = inhibitor.value();
        });
    }
}

void DesktopRunStatus::release() {
    if (m_screenSaverCookie) {
        m_session.send(unInhibitCall(*m_screenSaverCookie));
        m_screenSaverCookie.reset();
    }
    // Assigning an empty descriptor drops the one held, which ends the sleep hold. With none held,
    // it changes nothing.
    m_sleepInhibitor = QDBusUnixFileDescriptor();
}

void DesktopRunStatus::showOnTaskbar(bool visible, double done, int filesLeft) {
    if (!m_session.isConnected())
        return;
    // The launcher signal is sent from a path that holds the process id, and it names the program
    // by its desktop entry URI.
    QDBusMessage update =
        QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/%1")
                                       .arg(QCoreApplication::applicationPid()),
                                   kLauncherEntry, QStringLiteral("Update"));
    // The count shows only while progress is visible and files remain, so 0 files left hides it.
    const QVariantMap properties{{QStringLiteral("progress"), done},
                                 {QStringLiteral("progress-visible"), visible},
                                 {QStringLiteral("count"), qint64(filesLeft)},
                                 {QStringLiteral("count-visible"), visible && filesLeft > 0}};
    update << QStringLiteral("application://%1.desktop").arg(desktopEntry()) << properties;
    m_session.send(update);
}

void DesktopRunStatus::notifyEnd(int stamped, int failed) {
    if (!m_session.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(kNotifications, kNotificationsPath,
                                                         kNotifications, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), desktopEntry()}};
    // Notify's arguments in order: application name, 0 so nothing is replaced, icon, summary,
    // body, no actions, hints naming the desktop entry, and -1 for the server's default timeout.
    notify << m_idleTitle << uint(0) << QStringLiteral("orvelle") << QStringLiteral("Stamping done")
           << QStringLiteral("%1 stamped, %2 failed.").arg(stamped).arg(failed) << QStringList()
           << hints << int(-1);
    m_session.send(notify);
}

} // namespace orvelle
