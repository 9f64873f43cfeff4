#pragma once

#include "platform/ProcessCommand.h"

#include <QObject>
#include <QPointer>
#include <QProcess>

#include <chrono>
#include <functional>
#include <optional>

namespace orvelle {

class ProgressDisplay;

// What the progress variant of the wait shows while a long encode runs.
struct ProgressRequest {
    ProgressDisplay* bar = nullptr;
    QString caption;
    std::optional<int> startValue;
    std::optional<int> fileCount;
    // With these, the encoder's own progress report (see EncoderProgress) is read against the
    // source's length and handed on: the share done, 0 to 1, and the seconds still to go.
    std::optional<double> durationSeconds = std::nullopt;
    std::function<void(double fraction, std::optional<double> secondsLeft)> onProgress = {};
};

// Runs one process at a time and waits for it while the event loop keeps going, so a
// window stays alive. The process's own end finishes the wait at once; the poll timer only
// drives the "Please wait.. " counter and the creeping bar. The progress variant also reads
// what the encoder reports of its progress, when it is asked to.
class ProcessRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollsBeforeNotice = 50;
    static constexpr int kPollsPerCreep = 150;

    explicit ProcessRunner(std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100),
                           QObject* parent = nullptr);

    ProcessOutcome ShellAndWait(const ProcessCommand& command);
    ProcessOutcome ShellAndWaitProgress(const ProcessCommand& command,
                                        const ProgressRequest& progress);

    // Ends the process being waited for; its wait returns with `stopped` set.
    void stop();
    bool isBusy() const { return !m_current.isNull(); }

private:
    // `onOutput`, when given, gets what the process writes on its standard output as it
    // comes; otherwise that output is thrown away.
    ProcessOutcome run(const ProcessCommand& command, const std::function<void(int)>& onPoll,
                       const std::function<void(const QByteArray&)>& onOutput = {});

    std::chrono::milliseconds m_pollInterval;
    QPointer<QProcess> m_current;
    bool m_stopRequested = false;
};

// The bar's value after `pollsPastNotice` polls beyond the notice, or nothing when this
// poll does not move the bar. Always within 0 to 100.
std::optional<int> creepingBarValue(int pollsPastNotice, std::optional<int> startValue,
                                    std::optional<int> fileCount);

} // namespace orvelle
