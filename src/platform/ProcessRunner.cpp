#include "platform/ProcessRunner.h"

#include "platform/EncoderProgress.h"
#include "platform/ProgressDisplay.h"
#include "platform/Rounding.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace orvelle {

namespace {

// Enough for the last lines of a long encode.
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
    const auto onPoll = [&](int poll) {
        if (poll < kPollsBeforeNotice)
            return;
        const int pastNotice = poll - kPollsBeforeNotice;
        bar.setCaption(progress.caption + separator + QStringLiteral("Please wait.. ") +
                       QString::number(pastNotice));
        if (const auto value =
                creepingBarValue(pastNotice, progress.startValue, progress.fileCount))
            bar.setValue(*value);
    };
    EncoderProgress report(progress.durationSeconds);
    QElapsedTimer clock;
    clock.start();
    const auto onOutput = [&](const QByteArray& piece) {
        if (!report.read(piece))
            return;
        if (const auto done = report.fraction())
            progress.onProgress(*done, report.secondsLeft(clock.elapsed() / 1000.0));
    };
    ProcessOutcome outcome = run(
        command, onPoll, progress.onProgress ? onOutput : std::function<void(const QByteArray&)>());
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
                                  const std::function<void(int)>& onPoll,
                                  const std::function<void(const QByteArray&)>& onOutput) {
    ProcessOutcome outcome;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    // Nothing can answer a question the program asks: it reads end-of-file at once.
    process.setStandardInputFile(QProcess::nullDevice());
    if (onOutput)
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [&] { onOutput(process.readAllStandardOutput()); });
    else
        process.setStandardOutputFile(QProcess::nullDevice());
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
    if (onOutput)
        onOutput(process.readAllStandardOutput());
    outcome.stopped = m_stopRequested;
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    return outcome;
}

} // namespace orvelle
