#include "platform/ProcessRunner.h"

#include "platform/EncoderProgress.h"
#include "platform/ProgressDisplay.h"
#include "platform/Rounding.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace orvelle {

namespace {

// Enough for the last lines of a long encode.
constexpr qsizetype kErrorOutputLimit = 1024 * 1024;

} // namespace

struct ProcessRunner::Job {
    explicit Job(const ProgressReport& report)
        : progress(report.durationSeconds), onProgress(report.onProgress) {}

    // Hands on what the encoder's report says once it moves.
    void readReport() {
        if (!progress.read(process.readAllStandardOutput()))
            return;
        if (const auto done = progress.fraction())
            onProgress(*done, progress.secondsLeft(clock.elapsed() / 1000.0));
    }

    QProcess process;
    ProcessOutcome outcome;
    EncoderProgress progress;
    std::function<void(double, std::optional<double>)> onProgress;
    QElapsedTimer clock;
};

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

ProcessRunner::~ProcessRunner() {
    // Ends and reaps what still runs while the rest of the runner is there to hear of it.
    stop();
    m_jobs.clear();
}

ProcessOutcome ProcessRunner::ShellAndWait(const ProcessCommand& command) {
    return ShellAndWaitProgress(command, {});
}

ProcessOutcome ProcessRunner::ShellAndWaitProgress(const ProcessCommand& command,
                                                   const ProgressRequest& progress) {
    start(command);
    return waitForAny(progress).second;
}

int ProcessRunner::start(const ProcessCommand& command, ProgressReport report) {
    const int number = ++m_lastNumber;
    auto job = std::make_unique<Job>(report);
    QProcess& process = job->process;
    ProcessOutcome& outcome = job->outcome;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    // Nothing can answer a question the program asks: it reads end-of-file at once.
    process.setStandardInputFile(QProcess::nullDevice());
    if (report.onProgress)
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [reading = job.get()] { reading->readReport(); });
    else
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
    QObject::connect(&process, &QProcess::readyReadStandardError, &process, [&process, &outcome] {
        outcome.errorOutput += process.readAllStandardError();
        if (outcome.errorOutput.size() > kErrorOutputLimit)
            outcome.errorOutput.remove(0, outcome.errorOutput.size() - kErrorOutputLimit);
    });
    QObject::connect(&process, &QProcess::finished, this, [this, number] {
        m_ended.append(number);
        if (m_waiting)
            m_waiting->quit();
    });
    job->clock.start();
    process.start();
    if (process.waitForStarted(-1)) {
        outcome.started = true;
    } else {
        outcome.exitCode = ProcessOutcome::kStartFailure;
        m_ended.append(number);
    }
    m_jobs.emplace(number, std::move(job));
    return number;
}

void ProcessRunner::waitForAnEnd(const std::function<void(int)>& onPoll) {
    QEventLoop loop;
    QTimer poll;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (onPoll)
            onPoll(++polls);
    });
    poll.start(m_pollInterval);
    m_waiting = &loop;
    if (m_ended.isEmpty())
        loop.exec();
    m_waiting = nullptr;
}

std::pair<int, ProcessOutcome> ProcessRunner::waitForAny(const ProgressRequest& progress) {
    if (m_jobs.empty())
        return {0, {}};
    const QString separator = progress.caption.isEmpty() ? QString() : QStringLiteral(", ");
    if (m_ended.isEmpty())
        waitForAnEnd([&](int poll) {
            if (!progress.bar || poll < kPollsBeforeNotice)
                return;
            const int pastNotice = poll - kPollsBeforeNotice;
            progress.bar->setCaption(progress.caption + separator +
                                     QStringLiteral("Please wait.. ") +
                                     QString::number(pastNotice));
            if (const auto value =
                    creepingBarValue(pastNotice, progress.startValue, progress.fileCount))
                progress.bar->setValue(*value);
        });

    const int number = m_ended.takeFirst();
    const std::unique_ptr<Job> job = std::move(m_jobs.extract(number).mapped());
    ProcessOutcome outcome = job->outcome;
    if (outcome.started) {
        outcome.errorOutput += job->process.readAllStandardError();
        // The last of the report, "progress=end" among it, may come with the end.
        if (job->onProgress)
            job->readReport();
        outcome.crashed = job->process.exitStatus() == QProcess::CrashExit;
        outcome.exitCode = job->process.exitCode();
        if (progress.bar)
            progress.bar->setCaption(progress.caption.isEmpty() ? QStringLiteral("Progress Bar")
                                                                : progress.caption);
    }
    return {number, outcome};
}

void ProcessRunner::stop() {
    for (auto& [number, job] : m_jobs) {
        job->outcome.stopped = true;
        if (job->process.state() != QProcess::NotRunning)
            job->process.kill();
    }
}

} // namespace orvelle
