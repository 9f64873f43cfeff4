#include "platform/ProcessRunner.h"

#include "platform/ProgressDisplay.h"
#include "platform/Rounding.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace orvelle {

namespace {

// Enough for a probe's whole description and for the last lines of a long encode.
constexpr qsizetype kErrorOutputLimit = 1024 * 1024;

} // namespace

std::optional<int> creepingBarValue(int pollsPastNotice, std::optional<int> startValue,
                                    std::optional<int> fileCount) {
    if (!startValue || pollsPastNotice < 0 || pollsPastNotice % ProcessRunner::kPollsPerCreep != 0)
        return std::nullopt;
    const double start = *startValue;
    double step = 0;
    double limit = 0;
    if (fileCount && *fileCount > 0) {
        step = static_cast<double>(roundHalfEven(100.0 / *fileCount / 10.0));
        limit = static_cast<double>(roundHalfEven(100.0 / *fileCount + start - step));
    } else {
        step = static_cast<double>(roundHalfEven((100.0 - start) / 10.0));
        limit = 100.0 - step;
    }
    const double target =
        static_cast<double>(pollsPastNotice) / ProcessRunner::kPollsPerCreep * step + start;
    const double value = target >= limit ? limit : target;
    return std::clamp(static_cast<int>(roundHalfEven(value)), 0, 100);
}

ProcessRunner::ProcessRunner(std::chrono::milliseconds pollInterval, QObject* parent)
    : QObject(parent), m_pollInterval(pollInterval) {}

ProcessOutcome ProcessRunner::ShellAndWait(const ProcessCommand& command) {
    return run(command, {});
}

ProcessOutcome ProcessRunner::ShellAndWaitProgress(const ProcessCommand& command,
                                                   const ProgressRequest& progress) {
    if (!progress.bar)
        return run(command, {});
    ProgressDisplay& bar = *progress.bar;
    const QString separator = progress.caption.isEmpty() ? QString() : QStringLiteral(", ");
    ProcessOutcome outcome = run(command, [&](int poll) {
        if (poll < kPollsBeforeNotice)
            return;
        const int pastNotice = poll - kPollsBeforeNotice;
        bar.setCaption(progress.caption + separator + QStringLiteral("Please wait.. ") +
                       QString::number(pastNotice));
        if (const auto value =
                creepingBarValue(pastNotice, progress.startValue, progress.fileCount))
            bar.setValue(*value);
    });
    if (outcome.started)
        bar.setCaption(progress.caption.isEmpty() ? QStringLiteral("Progress Bar")
                                                  : progress.caption);
    return outcome;
}

void ProcessRunner::stop() {
    m_stopRequested = true;
    if (m_current)
        m_current->kill();
}

ProcessOutcome ProcessRunner::run(const ProcessCommand& command,
                                  const std::function<void(int)>& onPoll) {
    ProcessOutcome outcome;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    // Nothing can answer a question the program asks: it reads end-of-file at once.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // A run that is killed takes its encoder with it, so nothing goes on writing unseen.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::raise(SIGKILL);
    });
#endif
    QObject::connect(&process, &QProcess::readyReadStandardError, &process, [&] {
        outcome.errorOutput += process.readAllStandardError();
        if (outcome.errorOutput.size() > kErrorOutputLimit)
            outcome.errorOutput.remove(0, outcome.errorOutput.size() - kErrorOutputLimit);
    });

    m_stopRequested = false;
    process.start();
    if (!process.waitForStarted(-1)) {
        outcome.exitCode = ProcessOutcome::kStartFailure;
        return outcome;
    }
    outcome.started = true;
    m_current = &process;

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (onPoll)
            onPoll(++polls);
    });
    poll.start(m_pollInterval);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    poll.stop();
    m_current = nullptr;

    outcome.errorOutput += process.readAllStandardError();
    outcome.stopped = m_stopRequested;
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    return outcome;
}

} // namespace orvelle
