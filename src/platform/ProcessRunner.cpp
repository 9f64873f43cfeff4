#include "platform/ProcessRunner.h"

#include "platform/EncoderProgress.h"

#include <QElapsedTimer>
#include <QProcess>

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

    void keepErrorOutput(const QByteArray& more) {
        outcome.errorOutput += more;
        if (outcome.errorOutput.size() > kErrorOutputLimit)
            outcome.errorOutput.remove(0, outcome.errorOutput.size() - kErrorOutputLimit);
    }

    QProcess process;
    ProcessOutcome outcome;
    EncoderProgress progress;
    std::function<void(double, std::optional<double>)> onProgress;
    QElapsedTimer clock;
    bool killed = false;
};

ProcessRunner::ProcessRunner(QObject* parent) : QObject(parent) {}

ProcessRunner::~ProcessRunner() {
    // Nobody hears of these ends any more: the processes are ended and reaped quietly.
    for (auto& [number, job] : m_jobs)
        job->process.disconnect();
    stop();
    m_jobs.clear();
}

int ProcessRunner::start(const ProcessCommand& command, ProgressReport report) {
    const int number = ++m_lastNumber;
    auto job = std::make_unique<Job>(report);
    Job* const started = job.get();
    QProcess& process = job->process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    // Nothing can answer a question the program asks: it reads end-of-file at once.
    process.setStandardInputFile(QProcess::nullDevice());
    // The AV1 encoder's library writes its settings on the error stream unless told to keep
    // to errors there: what the stream says is a failed file's reason.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("SVT_LOG")))
        environment.insert(QStringLiteral("SVT_LOG"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    if (report.onProgress)
        QObject::connect(&process, &QProcess::readyReadStandardOutput, this,
                         [started] { started->readReport(); });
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
    QObject::connect(&process, &QProcess::readyReadStandardError, this, [started] {
        started->keepErrorOutput(started->process.readAllStandardError());
    });
    QObject::connect(&process, &QProcess::finished, this, [this, number] { collect(number); });
    m_jobs.emplace(number, std::move(job));
    started->clock.start();
    process.start();
    if (process.waitForStarted(-1)) {
        started->outcome.started = true;
    } else {
        started->outcome.exitCode = ProcessOutcome::kStartFailure;
        // Said from the event loop, as every other end, once the caller knows the number.
        QMetaObject::invokeMethod(
            this, [this, number] { collect(number); }, Qt::QueuedConnection);
    }
    return number;
}

void ProcessRunner::collect(int number) {
    const auto found = m_jobs.find(number);
    if (found == m_jobs.end())
        return;
    std::shared_ptr<Job> job = std::move(found->second);
    m_jobs.erase(found);
    ProcessOutcome& outcome = job->outcome;
    if (outcome.started) {
        job->process.disconnect(this);
        job->keepErrorOutput(job->process.readAllStandardError());
        // The last of the report, "progress=end" among it, may come with the end.
        if (job->onProgress)
            job->readReport();
        outcome.crashed = job->process.exitStatus() == QProcess::CrashExit;
        outcome.exitCode = job->process.exitCode();
        // A process that had ended well before the stop reached it keeps its result.
        outcome.stopped = job->killed && outcome.crashed;
    } else {
        outcome.stopped = job->killed;
    }
    Q_EMIT ended(number, outcome);
    // This may run inside the process's own signal: it goes once that has returned.
    QMetaObject::invokeMethod(
        this, [job] {}, Qt::QueuedConnection);
}

void ProcessRunner::stop() {
    for (auto& [number, job] : m_jobs) {
        job->killed = true;
        if (job->process.state() != QProcess::NotRunning)
            job->process.kill();
    }
}

} // namespace orvelle
