#pragma once

#include "platform/ProcessRunner.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace orvelle {

class BatchHost;
class GuardedProcedure;
struct MediaFacts;

// A file the run could not stamp, and why.
struct StampFailure {
    QString source;
    QString reason;
};

// A result that went under another name than the usual one, so as not to overwrite a queued
// source or another result of the run.
struct RenamedOutput {
    QString source;
    QString output;
};

struct BatchResult {
    bool ran = false; // false when refused or stopped before any file
    bool encoderMissing = false;
    bool stopped = false;
    int stamped = 0;
    QList<StampFailure> failures;
    QList<RenamedOutput> renamed;

    bool allStamped() const { return ran && !encoderMissing && !stopped && failures.isEmpty(); }
};

// Stamps every queued file in order, one encoder at a time, and ends with "Done.". Each
// result is written under a hidden name beside its final one, checked, and only then put in
// place, so a final name never holds a partial or broken file.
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

    static QString doneMessage(const BatchResult& result);

private:
    struct RunPlan;
    struct FileTurn;

    void stampFiles(BatchResult& result);
    bool prepareRun(GuardedProcedure& run, RunPlan& plan, BatchResult& result);
    std::optional<FileTurn> beginFile(GuardedProcedure& run, const RunPlan& plan, int index);
    bool pickOutput(GuardedProcedure& run, RunPlan& plan, FileTurn& turn);
    bool inspectSource(GuardedProcedure& run, FileTurn& turn);
    bool stageOutput(GuardedProcedure& run, RunPlan& plan, FileTurn& turn);
    bool buildCommand(GuardedProcedure& run, const RunPlan& plan, FileTurn& turn);
    ProcessOutcome encode(GuardedProcedure& run, FileTurn& turn);
    // Why the hidden result may not be put in place; empty when it is good: it opens, holds
    // video and lasts as long as the source.
    QString resultProblem(const FileTurn& turn, const ProcessOutcome& outcome) const;
    static QString shortfall(const FileTurn& turn, const MediaFacts& result);
    void commitResult(FileTurn& turn, const ProcessOutcome& outcome, BatchResult& result);
    void finishRun(GuardedProcedure& run, const RunPlan& plan, const BatchResult& result);

    BatchHost& m_host;
    ProcessRunner m_runner;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_dryRun = false;
};

} // namespace orvelle
