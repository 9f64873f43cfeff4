#pragma once

#include "engine/BatchResult.h"
#include "engine/StampOptions.h"
#include "platform/MediaInspector.h"
#include "platform/ProcessRunner.h"
#include "platform/WaitNotice.h"

#include <QList>
#include <QObject>
#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace orvelle {

class BatchObserver;
class ErrorReporter;
class ProgressDisplay;

// One entry of the queue as the run starts: its key and its path.
struct QueuedFile {
    quint64 key = 0;
    QString path;
};

// What a run starts from: the choices and the queue as they stand at the start, and where to
// read again, before each file, what a change made during the run passes on to the files
// that follow. Left empty, those answer from the snapshot.
struct RunSnapshot {
    StampOptions options;
    QList<QueuedFile> files;
    // The choices now: the stamp text and kind, where results go, the colours.
    std::function<StampOptions()> currentOptions;
    // Whether an entry is still queued; the turn of one removed during the run passes.
    std::function<bool(quint64 key)> stillQueued;
};

// Stamps every queued file in order, one encoder at a time (or a few side by side), and
// ends with "Done.". Each result is written under a hidden name beside its final one,
// checked, and only then put in place, so a final name never holds a partial or broken file.
//
// The run never waits: it reacts to events, each handled to its end. A file is started
// (its stamp text and output chosen), its source is inspected on a worker thread, its
// encoder is started, and the encoder's progress and end come as signals; a stop ends
// every encoder and abandons every inspection. When no file is left at work, the run ends
// and finished() is emitted.
class BatchRun : public QObject {
    Q_OBJECT
public:
    // How a source is opened to learn what it holds; called on a worker thread.
    using Inspector = std::function<MediaFacts(const QString& path)>;
    // A source that does not answer within this time fails, and the run goes on.
    static constexpr std::chrono::milliseconds kInspectionDeadline{30000};

    BatchRun(BatchObserver& observer, ProgressDisplay& bar, ErrorReporter& reporter,
             std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100),
             QObject* parent = nullptr);
    ~BatchRun() override;

    // Starts a run unless one is going on. A refusal (no files, no output folder, no
    // encoder) is said and ends the run before this returns.
    void start(const RunSnapshot& snapshot);
    // Ends every encoder at work, removes their partial outputs and stops before the next file.
    void requestStop();
    bool isRunning() const { return m_plan != nullptr; }
    // What the last run did; complete once finished() was emitted.
    const BatchResult& result() const { return m_result; }
    // A dry run announces each file's command line and runs no encoder.
    void setDryRun(bool dryRun) { m_dryRun = dryRun; }
    // Up to this many encoders at once.
    void setJobs(int jobs) { m_jobs = std::max(1, jobs); }
    // How sources are inspected, and how long an answer may take.
    void setInspector(Inspector inspector,
                      std::chrono::milliseconds deadline = kInspectionDeadline);

Q_SIGNALS:
    void finished(const orvelle::BatchResult& result);

private:
    struct RunState;
    struct FileTurn;

    bool prepareRun(const RunSnapshot& snapshot);
    // Starts files while places are free, and ends the run once nothing is left to do.
    void advance();
    void beginFile(int index);
    bool pickOutput(FileTurn& turn);
    void inspect(std::unique_ptr<FileTurn> turn);
    void inspected(int index, const MediaFacts& facts);
    void inspectionOverdue(int index);
    std::unique_ptr<FileTurn> takeInspected(int index);
    bool readFacts(FileTurn& turn, const MediaFacts& facts);
    bool nameForContainer(FileTurn& turn);
    bool stageOutput(FileTurn& turn);
    bool buildCommand(FileTurn& turn);
    void startEncoder(std::unique_ptr<FileTurn> turn);
    void encoderEnded(int number, const ProcessOutcome& outcome);
    // The bar and the observer learn how far the batch has come.
    void showProgress();
    void fail(const FileTurn& turn);
    void finishRun();

    BatchObserver& m_observer;
    ProgressDisplay& m_bar;
    ErrorReporter& m_reporter;
    ProcessRunner m_runner;
    WaitNotice m_notice;
    Inspector m_inspector;
    std::chrono::milliseconds m_inspectionDeadline = kInspectionDeadline;
    std::unique_ptr<RunState> m_plan;
    BatchResult m_result;
    bool m_dryRun = false;
    int m_jobs = 1;
};

} // namespace orvelle
