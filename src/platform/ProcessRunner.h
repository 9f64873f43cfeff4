#pragma once

#include "platform/ProcessCommand.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace orvelle {

// What an encoder started with EncoderProgress::reporting tells of its own progress, read
// against the source's length and handed on as it comes: the share done, 0 to 1, and the
// seconds still to go when they can be told.
struct ProgressReport {
    std::optional<double> durationSeconds;
    std::function<void(double fraction, std::optional<double> secondsLeft)> onProgress;
};

// Runs processes side by side and says when each ends; it never waits for one. Each
// process's standard input reads end-of-file at once, and the last MiB of its standard error
// is kept for its outcome.
class ProcessRunner : public QObject {
    Q_OBJECT
public:
    explicit ProcessRunner(QObject* parent = nullptr);
    ~ProcessRunner() override;

    // Starts a process and answers its number; ended() follows, from the event loop, also for
    // one that could not start. With a report's handler, what the process writes on its
    // standard output is read as the encoder's progress report; otherwise it is thrown away.
    int start(const ProcessCommand& command, ProgressReport report = {});
    // Started and not yet ended.
    int running() const { return int(m_jobs.size()); }
    bool isBusy() const { return !m_jobs.empty(); }

    // Ends every process; each ends with `stopped` set, unless it had ended on its own.
    void stop();

Q_SIGNALS:
    void ended(int number, const orvelle::ProcessOutcome& outcome);

private:
    struct Job;

    void collect(int number);

    std::map<int, std::unique_ptr<Job>> m_jobs;
    int m_lastNumber = 0;
};

} // namespace orvelle
