#pragma once

#include "platform/ProcessRunner.h"

#include <QList>
#include <QString>

#include <chrono>

namespace orvelle {

class BatchHost;

// A file the run could not stamp, and what the encoder said about it.
struct StampFailure {
    QString source;
    QString reason;
};

struct BatchResult {
    bool ran = false; // false when refused or stopped before any file
    bool encoderMissing = false;
    bool stopped = false;
    int stamped = 0;
    QList<StampFailure> failures;

    bool allStamped() const { return ran && !encoderMissing && !stopped && failures.isEmpty(); }
};

// Stamps every queued file in order, one encoder at a time, and ends with "Done.".
class BatchRun {
public:
    explicit BatchRun(BatchHost& host,
                      std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100));

    BatchResult start();
    // Ends the encoder at work, removes its partial output and stops before the next file.
    void requestStop();
    bool isRunning() const { return m_running; }
    // A dry run announces each file's command line and runs no encoder.
    void setDryRun(bool dryRun) { m_dryRun = dryRun; }

    static QString doneMessage(const QList<StampFailure>& failures);

private:
    void stampFiles(BatchResult& result);

    BatchHost& m_host;
    ProcessRunner m_runner;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_dryRun = false;
};

} // namespace orvelle
