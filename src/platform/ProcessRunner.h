#pragma once

#include "platform/ProcessCommand.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QEventLoop;

namespace orvelle {

class ProgressDisplay;

// What the progress variant of the wait shows while a long encode runs.
struct ProgressRequest {
    ProgressDisplay* bar = nullptr;
    QString caption;
    std::optional<int> startValue;
    std::optional<int> fileCount;
};

// What an encoder started with EncoderProgress::reporting tells of its own progress, read
// against the source's length and handed on as it comes: the share done, 0 to 1, and the
// seconds still to go when they can be told.
struct ProgressReport {
    std::optional<double> durationSeconds;
    std::function<void(double fraction, std::optional<double> secondsLeft)> onProgress;
};

// Runs processes and waits for them while the event loop keeps going, so a window stays
// alive. A process's own end finishes the wait at once; the poll timer only drives the
// "Please wait.. " counter and the creeping bar. An encoder's own progress report is read
// when it is asked for.
class ProcessRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollsBeforeNotice = 50;
    static constexpr int kPollsPerCreep = 150;

    explicit ProcessRunner(std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100),
                           QObject* parent = nullptr);
    ~ProcessRunner() override;

    // One process, started and waited for, while no other process of this runner runs.
    ProcessOutcome ShellAndWait(const ProcessCommand& command);
    ProcessOutcome ShellAndWaitProgress(const ProcessCommand& command,
                                        const ProgressRequest& progress);

    // Several processes at once: start each, then collect them as they end.
    // Starts a process and answers its number; one that cannot start has ended at once.
    // With a report's handler, what the process writes on its standard output is read as the
    // encoder's progress report; otherwise that output is thrown away.
    int start(const ProcessCommand& command, ProgressReport report = {});
    // Waits until one of the started processes has ended and answers its number and
    // outcome; while none ends, `progress` shows the notice of ShellAndWaitProgress.
    std::pair<int, ProcessOutcome> waitForAny(const ProgressRequest& progress = {});
    // Started and not yet collected.
    int running() const { return int(m_jobs.size()); }

    // Ends every process; each wait for them answers with `stopped` set.
    void stop();
    bool isBusy() const { return !m_jobs.empty(); }

private:
    struct Job;

    void waitForAnEnd(const std::function<void(int)>& onPoll);

    std::chrono::milliseconds m_pollInterval;
    std::map<int, std::unique_ptr<Job>> m_jobs;
    QList<int> m_ended;
    int m_lastNumber = 0;
    QEventLoop* m_waiting = nullptr;
};

// The bar's value after `pollsPastNotice` polls beyond the notice, or nothing when this
// poll does not move the bar. Always within 0 to 100.
std::optional<int> creepingBarValue(int pollsPastNotice, std::optional<int> startValue,
                                    std::optional<int> fileCount);

} // namespace orvelle
