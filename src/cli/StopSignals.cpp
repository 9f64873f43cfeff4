/*
 * Hands stop signals to the event loop through a connected socket pair. The handler only writes
 * one byte to one end. A socket notifier on the other end reads that byte on the main thread and
 * emits stopRequested. Construction installs the handlers; destruction restores the default
 * actions before closing both sockets.
 */
#include "cli/StopSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orvelle {

namespace {

int g_signalSockets[2] = {-1, -1};

// Interrupt, terminate, the terminal closed, quit: each ends a run the same way.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalSockets[1], &byte, 1);
        Q_EMIT stopRequested();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls are restarted rather than failing.
    action.sa_flags = SA_RESTART;
    for (const int stopSignal : kStopSignals)
        ::sigaction(stopSignal, &action, nullptr);
}

StopSignals::~StopSignals() {
    for (const int stopSignal : kStopSignals)
        ::signal(stopSignal, SIG_DFL);
    if (g_signalSockets[0] >= 0) {
        ::close(g_signalSockets[0]);
        ::close(g_signalSockets[1]);
        g_signalSockets[0] = g_signalSockets[1] = -1;
    }
}

} // namespace orvelle
