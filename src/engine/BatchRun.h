#pragma once

#include "engine/BatchResult.h"
#include "platform/ProcessRunner.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <optional>

namespace orvelle {

class BatchHost;
class GuardedProcedure;

// Stamps every queued file in order, one encoder at a time (or a few side by side), and
// ends with "Done.". Each result is written under a hidden name beside its final one,
// checked, and only then put in place, so a final name never holds a partial or broken file.
class BatchRun {
public:
    explicit BatchRun(BatchHost& host,
                      std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100));

    BatchResult start();
    // Ends every encoder at work, removes their partial outputs and stops before the next file.
    void requestStop();
    bool isRunning() const { return m_running; }
    // A dry run announces each file's command line and runs no encoder.
    void setDryRun(bool dryRun) { m_dryRun = dryRun; }
    // Up to this many encoders at once; the window runs one.
    void setJobs(int jobs) { m_jobs = std::max(1, jobs); }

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
    void startEncoder(GuardedProcedure& run, RunPlan& plan, FileTurn turn);
    // Waits for an encoder to end, then puts its result in place or says why not.
    void finishOne(GuardedProcedure& run, RunPlan& plan, BatchResult& result);
    void finishRun(GuardedProcedure& run, const RunPlan& plan, const BatchResult& result);

    BatchHost& m_host;
    ProcessRunner m_runner;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_dryRun = false;
    int m_jobs = 1;
};

} // namespace orvelle
