#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace orvelle {

// Tells the desktop about a run that goes on for a while: the progress in the window's title
// and on its taskbar entry, no sleep and no screen saver while it runs, and a notification at
// the end when nobody is looking at the window. Each piece is a request to a desktop service
// over D-Bus; without a bus or without the service the run goes on just the same. What was
// inhibited is released at the end, and by the bus itself when the program dies.
class DesktopRunStatus : public QObject {
    Q_OBJECT
public:
    // `session` carries the screen saver, the taskbar entry and the notifications; `system`
    // the login manager's sleep inhibitor.
    explicit DesktopRunStatus(QWidget& window,
                              const QDBusConnection& session = QDBusConnection::sessionBus(),
                              const QDBusConnection& system = QDBusConnection::systemBus());
    ~DesktopRunStatus() override;

    void runStarted();
    // The share of the run done, 0 to 1, and the files it still has to stamp.
    void progress(double done, int filesLeft);
    // A stopped run ends here too.
    void runEnded(int stamped, int failed, bool windowActive);

    bool isRunning() const { return m_running; }

private:
    void inhibit();
    void release();
    void showOnTaskbar(bool visible, double done, int filesLeft);
    void notifyEnd(int stamped, int failed);

    QWidget& m_window;
    QDBusConnection m_session;
    QDBusConnection m_system;
    QString m_idleTitle;
    bool m_running = false;
    int m_shownPercent = -1;
    int m_shownFilesLeft = -1;
    // Counts the runs, so an answer that comes after its run ended releases at once.
    quint64 m_runNumber = 0;
    std::optional<uint> m_screenSaverCookie;
    QDBusUnixFileDescriptor m_sleepInhibitor;
};

} // namespace orvelle
