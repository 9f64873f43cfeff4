#include "engine/BatchRun.h"

#include "engine/BatchHost.h"
#include "engine/FilterEscaping.h"
#include "engine/FrameRateProbe.h"
#include "engine/OutputPath.h"
#include "engine/OutputPicker.h"
#include "engine/Placement.h"
#include "engine/ResultCheck.h"
#include "engine/StampCommand.h"
#include "engine/StampDrawing.h"
#include "platform/EncoderLocator.h"
#include "platform/EncoderProgress.h"
#include "platform/Failure.h"
#include "platform/FileOps.h"
#include "platform/FontLocator.h"
#include "platform/GuardedProcedure.h"
#include "platform/MediaInspector.h"
#include "platform/PathHelpers.h"
#include "platform/ProgressDisplay.h"
#include "platform/Rounding.h"
#include "platform/ShellQuoting.h"
#include "platform/StagedFile.h"

#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <map>
#include <memory>

namespace orvelle {

namespace {

const QString kLocation = errorLocation("Form1", "PushButton2_Click");

// The numbers the error report names for each step of the run.
enum Line {
    HasEntries = 8,
    FolderCheck = 10,
    FirstEvents = 12,
    BusyPointer = 14,
    LocateTheEncoder = 20,
    EventsAfterEncoder = 38,
    EncoderPath = 40,
    Placement = 42,
    FontFile = 79,
    FontSize = 81,
    SavedText = 83,
    EntryCount = 85,
    FileBusy = 87,
    SourcePath = 89,
    ProgressValue = 91,
    ProgressCaption = 93,
    FileEvents = 95,
    ResolveText = 97,
    OutputPath = 99,
    EscapeText = 113,
    FrameRate = 115,
    PrepareOutput = 117,
    BuildCommand = 122,
    RunEncoder = 148,
    RestoreText = 152,
    DefaultPointer = 156,
    ResetValue = 158,
    ResetCaption = 160,
    Done = 162,
    FolderMissing = 165,
    NoFiles = 169,
};

// Qt shows each byte of a file name that is not UTF-8 as U+FFFD, so such a name cannot be
// handed on as it is on disk.
bool nameWasNotUtf8(const QString& path) {
    return path.contains(QChar::ReplacementCharacter) && !FileExists(path);
}

// The encoder and the inspector start what they say with the file's path; the failure list
// names the file already.
StampFailure failureOf(const QString& source, QString reason) {
    const QString prefix = source + QStringLiteral(": ");
    if (reason.startsWith(prefix))
        reason.remove(0, prefix.size());
    return {source, reason};
}

} // namespace

// One file on its way through the run.
struct BatchRun::FileTurn {
    int index = 0;
    quint64 key = 0;
    QString source;
    int value = 0;
    QString caption;
    StampOptions options;
    QString expected;
    QString output;
    StampSpans spans;
    QString frameRate = QStringLiteral("25");
    MediaFacts facts;
    std::unique_ptr<StagedFile> staged;
    ProcessCommand command;
    // Why the file cannot be stamped, once that is known.
    QString failure;
};

// What a run fixes before its first file.
struct BatchRun::RunPlan {
    StampRunConstants constants;
    StampOptions options;
    QString savedText;
    QList<quint64> keys;
    OutputPicker picker;
    QSet<QString> sweptFolders;
    // Files whose encoder runs, by the runner's number for it.
    std::map<int, FileTurn> encoding;
    // What the wait for an encoder shows: the file started last.
    ProgressRequest waiting;
    // By queue position, so that files done side by side are listed in queue order.
    QMap<int, StampFailure> failures;
    QMap<int, RenamedOutput> renamed;
};

BatchRun::BatchRun(BatchHost& host, std::chrono::milliseconds pollInterval)
    : m_host(host), m_runner(pollInterval) {}

void BatchRun::requestStop() {
    m_stopRequested = true;
    m_runner.stop();
}

BatchResult BatchRun::start() {
    BatchResult result;
    if (m_running)
        return result;
    m_running = true;
    m_stopRequested = false;
    GuardedProcedure run(m_host.errorReporter(), kLocation);
    bool hasEntries = false;
    bool folderUsable = false;
    run.step(HasEntries, [&] { hasEntries = m_host.entryCount() > 0; });
    if (!hasEntries) {
        run.step(NoFiles, [&] { m_host.showMessage(QStringLiteral("No files added.")); });
    } else {
        run.step(FolderCheck, [&] {
            const StampOptions options = m_host.readOptions();
            folderUsable = !options.SaveToFolder || FolderExists(options.OutputFolder);
        });
        QString patternProblem;
        run.step(FolderCheck, [&] { patternProblem = StampPatternProblem(m_host.readOptions()); });
        if (!patternProblem.isEmpty())
            m_host.showMessage(QStringLiteral("The pattern cannot be drawn: ") + patternProblem +
                               QLatin1Char('.'));
        else if (folderUsable)
            stampFiles(result);
        else
            run.step(FolderMissing, [&] {
                m_host.showMessage(
                    QStringLiteral("Folder does not exist. Please select another folder."));
            });
    }
    m_running = false;
    return result;
}

void BatchRun::stampFiles(BatchResult& result) {
    GuardedProcedure run(m_host.errorReporter(), kLocation);
    RunPlan plan;
    if (!prepareRun(run, plan, result))
        return;
    for (int i = 0; i < plan.keys.size(); ++i) {
        // One at a time, this waits for the file before; with jobs, for a free place.
        while (m_runner.running() >= m_jobs)
            finishOne(run, plan, result);
        if (m_stopRequested)
            break;
        std::optional<FileTurn> turn = beginFile(run, plan, i);
        if (!turn)
            continue; // removed during the run: its turn passes, no other file takes it
        const bool prepared = pickOutput(run, plan, *turn) && inspectSource(run, *turn) &&
                              stageOutput(run, plan, *turn) && buildCommand(run, plan, *turn);
        if (!prepared) {
            plan.failures.insert(i, failureOf(turn->source, turn->failure));
            m_host.fileFinished(turn->key, FileStatus::Failed, plan.failures[i].reason);
            continue;
        }
        m_host.announceCommand(ShellCommandLine(turn->command));
        if (m_dryRun) {
            if (turn->output != turn->expected)
                plan.renamed.insert(i, {turn->source, turn->output});
            continue;
        }
        // A stop that came while this file was being prepared ends the run here.
        if (m_stopRequested) {
            m_host.fileFinished(turn->key, FileStatus::Stopped, QString());
            break;
        }
        startEncoder(run, plan, std::move(*turn));
    }
    while (m_runner.running() > 0)
        finishOne(run, plan, result);
    result.failures = plan.failures.values();
    result.renamed = plan.renamed.values();
    result.stopped = m_stopRequested;
    finishRun(run, plan, result);
}

bool BatchRun::prepareRun(GuardedProcedure& run, RunPlan& plan, BatchResult& result) {
    // Busy before any pending click is handled, so a queued "Clear List" cannot empty the
    // list under the run.
    run.step(BusyPointer, [&] { m_host.setBusy(true); });
    run.step(FirstEvents, [&] { m_host.processEvents(); });

    QString encoder;
    run.step(LocateTheEncoder, [&] { encoder = LocateEncoder(); });
    if (encoder.isEmpty() && !m_dryRun) {
        result.encoderMissing = true;
        run.step(DefaultPointer, [&] { m_host.setBusy(false); });
        m_host.showMessage(encoderMissingMessage());
        return false;
    }
    run.step(EventsAfterEncoder, [&] { m_host.processEvents(); });

    run.step(EncoderPath, [&] {
        plan.constants.encoderPath = encoder.isEmpty() ? QStringLiteral("ffmpeg") : encoder;
        // Encoders side by side share the cores between them rather than each taking all.
        if (m_jobs > 1)
            plan.constants.encoderThreads = std::max(1, QThread::idealThreadCount() / m_jobs);
    });
    run.step(Placement, [&] {
        plan.options = m_host.readOptions();
        plan.constants.placement =
            PlacementText(plan.options.Position, StampLineCount(plan.options.StampText));
    });
    run.step(FontFile, [&] {
        plan.constants.escapedFontFile = EscapeFontFile(FontFileFor(plan.options.FontName));
    });
    run.step(FontSize, [&] { plan.constants.fontSize = plan.options.FontSize; });
    run.step(SavedText, [&] { plan.savedText = plan.options.StampText; });
    run.step(EntryCount, [&] {
        for (int i = 0; i < m_host.entryCount(); ++i) {
            const quint64 key = m_host.entryKeyAt(i);
            plan.keys.append(key);
            if (const auto source = m_host.entryText(key))
                plan.picker.addSource(
                    key, *source,
                    OutputPathFor(*source, plan.options.SaveToFolder, plan.options.OutputFolder));
        }
        m_host.filesWaiting(plan.keys);
    });
    result.ran = true;
    return true;
}

std::optional<BatchRun::FileTurn> BatchRun::beginFile(GuardedProcedure& run, const RunPlan& plan,
                                                      int index) {
    FileTurn turn;
    turn.index = index;
    turn.key = plan.keys[index];
    std::optional<QString> source;
    run.step(FileBusy, [&] { m_host.setBusy(true); });
    run.step(SourcePath, [&] { source = m_host.entryText(turn.key); });
    if (!source)
        return std::nullopt;
    turn.source = *source;
    m_host.fileStarted(turn.key);
    ProgressDisplay& bar = m_host.progress();
    run.step(ProgressValue, [&] {
        const int count = std::max(1, m_host.entryCount());
        turn.value =
            std::clamp(static_cast<int>(roundHalfEven((index + 1) * 100.0 / count)), 0, 100);
        bar.setValue(turn.value);
    });
    run.step(ProgressCaption, [&] {
        turn.caption = QStringLiteral("Processing: ") + FileNameOf(turn.source);
        bar.setCaption(turn.caption);
    });
    run.step(FileEvents, [&] { m_host.processEvents(); });
    run.step(ResolveText, [&] { m_host.resolveStampText(turn.source); });
    return turn;
}

bool BatchRun::pickOutput(GuardedProcedure& run, RunPlan& plan, FileTurn& turn) {
    run.step(OutputPath, [&] {
        turn.options = m_host.readOptions();
        const StampOptions& options = turn.options;
        turn.expected = OutputPathFor(turn.source, options.SaveToFolder, options.OutputFolder);
        turn.output = plan.picker.pick(
            turn.key, turn.expected,
            JoinedOutputPath(turn.source, options.SaveToFolder, options.OutputFolder));
    });
    if (turn.output.isEmpty())
        turn.failure = QStringLiteral("no output path could be formed");
    return !turn.output.isEmpty();
}

bool BatchRun::inspectSource(GuardedProcedure& run, FileTurn& turn) {
    if (nameWasNotUtf8(turn.source)) {
        turn.failure = QStringLiteral(
            "its name is not valid UTF-8, so it cannot be opened under the name shown; "
            "rename the file");
        return false;
    }
    run.step(FrameRate, [&] {
        turn.facts = InspectMedia(turn.source);
        turn.frameRate = GetFrameRateOfVideo(turn.facts, m_host.errorReporter());
    });
    // After the facts: a running clock is read from the same opening of the source.
    QString drawingFailure;
    run.step(EscapeText, [&] {
        try {
            turn.spans = StampSpansFor(turn.options, turn.source, turn.facts);
        } catch (const Failure& failure) {
            // A pattern that cannot be had for this file: the file's failure, not the run's.
            drawingFailure = failure.description();
        }
    });
    if (!turn.facts.opened())
        turn.failure = turn.facts.error;
    else if (!turn.facts.hasVideo)
        turn.failure = QStringLiteral("no video stream");
    else
        turn.failure = drawingFailure;
    return turn.failure.isEmpty();
}

bool BatchRun::stageOutput(GuardedProcedure& run, RunPlan& plan, FileTurn& turn) {
    if (m_dryRun)
        return true;
    run.step(PrepareOutput, [&] {
        m_host.processEvents();
        const QString folder = QFileInfo(turn.output).absolutePath();
        if (!plan.sweptFolders.contains(folder)) {
            plan.sweptFolders.insert(folder);
            RemoveAbandonedStagedFiles(
                folder, [&](const QString& path) { return plan.picker.isQueuedSource(path); });
        }
        turn.staged = std::make_unique<StagedFile>(turn.output);
    });
    if (turn.staged && turn.staged->isValid())
        return true;
    turn.failure = QStringLiteral("its result cannot be written in %1: %2")
                       .arg(FolderOf(turn.output), turn.staged ? turn.staged->error() : QString());
    return false;
}

bool BatchRun::buildCommand(GuardedProcedure& run, const RunPlan& plan, FileTurn& turn) {
    run.step(BuildCommand, [&] {
        const StampOptions current = m_host.readOptions();
        turn.options.BackgroundType = current.BackgroundType;
        turn.options.FontColor = current.FontColor;
        turn.options.BoxColor = current.BoxColor;
        StampTarget target;
        target.output = turn.staged ? turn.staged->path() : turn.output;
        // A name that says no container gets Matroska, which holds whatever the source has.
        target.container = ContainerForName(FileNameOf(turn.output));
        if (target.container.isEmpty())
            target.container = QStringLiteral("matroska");
        target.padToEven =
            turn.facts.frameSize.width() % 2 != 0 || turn.facts.frameSize.height() % 2 != 0;
        turn.command = BuildStampCommand(plan.constants, turn.source, turn.options, turn.spans,
                                         turn.frameRate, target);
    });
    if (turn.command.program.isEmpty())
        turn.failure = QStringLiteral("no command line could be built");
    return !turn.command.program.isEmpty();
}

void BatchRun::startEncoder(GuardedProcedure& run, RunPlan& plan, FileTurn turn) {
    plan.waiting = {&m_host.progress(), turn.caption, turn.value, m_host.entryCount()};
    run.step(RunEncoder, [&] {
        // The encoder's own report, against the source's length, is how far the file has come.
        ProgressReport report{turn.facts.durationSeconds,
                              [this, key = turn.key](double done, std::optional<double> left) {
                                  m_host.fileProgress(key, done, left);
                              }};
        const int number =
            m_runner.start(EncoderProgress::reporting(turn.command), std::move(report));
        plan.encoding.emplace(number, std::move(turn));
    });
}

void BatchRun::finishOne(GuardedProcedure& run, RunPlan& plan, BatchResult& result) {
    std::pair<int, ProcessOutcome> ended;
    run.step(RunEncoder, [&] { ended = m_runner.waitForAny(plan.waiting); });
    const auto found = plan.encoding.find(ended.first);
    if (found == plan.encoding.end())
        return;
    FileTurn& turn = found->second;
    QString problem = ResultProblem(ended.second, turn.staged->path(), turn.output, turn.facts,
                                    turn.frameRate.toInt());
    if (problem.isEmpty() && turn.staged->commit()) {
        ++result.stamped;
        const bool renamed = turn.output != turn.expected;
        if (renamed)
            plan.renamed.insert(turn.index, {turn.source, turn.output});
        m_host.fileFinished(turn.key, renamed ? FileStatus::Renamed : FileStatus::Stamped,
                            turn.output);
    } else if (ended.second.stopped) {
        // Not a failure of the file: the user ended the run.
        m_host.fileFinished(turn.key, FileStatus::Stopped, QString());
    } else {
        if (problem.isEmpty())
            problem =
                QStringLiteral("the result could not be put in place: ") + turn.staged->error();
        plan.failures.insert(turn.index, failureOf(turn.source, problem));
        m_host.fileFinished(turn.key, FileStatus::Failed, plan.failures[turn.index].reason);
    }
    plan.encoding.erase(found);
}

void BatchRun::finishRun(GuardedProcedure& run, const RunPlan& plan, const BatchResult& result) {
    ProgressDisplay& bar = m_host.progress();
    run.step(RestoreText, [&] { m_host.setStampText(plan.savedText); });
    run.step(DefaultPointer, [&] { m_host.setBusy(false); });
    run.step(ResetValue, [&] { bar.setValue(0); });
    run.step(ResetCaption, [&] { bar.setCaption(QStringLiteral("Progress Bar")); });
    run.step(Done, [&] { m_host.showDoneMessage(DoneMessage(result), result); });
}

} // namespace orvelle
