#include "engine/BatchRun.h"

#include "engine/BatchHost.h"
#include "engine/EncoderMessages.h"
#include "engine/FilterEscaping.h"
#include "engine/FrameRateProbe.h"
#include "engine/OutputPath.h"
#include "engine/OutputPicker.h"
#include "engine/Placement.h"
#include "engine/StampCommand.h"
#include "platform/EncoderLocator.h"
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

#include <algorithm>
#include <memory>

namespace orvelle {

namespace {

const QString kLocation = errorLocation("Form1", "PushButton2_Click");
constexpr int kListed = 20;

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

// A heading and one line per item, the list cut after kListed items.
QString listSection(const QString& one, const QString& many, const QStringList& lines) {
    if (lines.isEmpty())
        return {};
    QString section = QStringLiteral("\n\n") + (lines.size() == 1 ? one : many.arg(lines.size()));
    for (qsizetype i = 0; i < lines.size() && i < kListed; ++i)
        section += QLatin1Char('\n') + lines[i];
    if (lines.size() > kListed)
        section += QStringLiteral("\n... and %1 more").arg(lines.size() - kListed);
    return section;
}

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

// Frames the result may lack against the source's length before it counts as short:
// containers round a length to their own time steps.
constexpr double kFramesOfSlack = 2;

} // namespace

// What a run fixes before its first file.
struct BatchRun::RunPlan {
    StampRunConstants constants;
    StampOptions options;
    QString savedText;
    QList<quint64> keys;
    OutputPicker picker;
    QSet<QString> sweptFolders;
};

// One file on its way through the run.
struct BatchRun::FileTurn {
    quint64 key = 0;
    QString source;
    int value = 0;
    QString caption;
    StampOptions options;
    QString expected;
    QString output;
    QString escapedText;
    QString frameRate = QStringLiteral("25");
    MediaFacts facts;
    std::unique_ptr<StagedFile> staged;
    ProcessCommand command;
    // Why the file cannot be stamped, once that is known.
    QString failure;
};

BatchRun::BatchRun(BatchHost& host, std::chrono::milliseconds pollInterval)
    : m_host(host), m_runner(pollInterval) {}

void BatchRun::requestStop() {
    m_stopRequested = true;
    m_runner.stop();
}

QString BatchRun::doneMessage(const BatchResult& result) {
    QStringList failed;
    for (const StampFailure& failure : result.failures)
        failed.append(FileNameOf(failure.source) + QStringLiteral(": ") + failure.reason);
    QStringList renamed;
    for (const RenamedOutput& output : result.renamed)
        renamed.append(output.source + QStringLiteral(" -> ") + output.output);
    return QStringLiteral("Done.") +
           listSection(QStringLiteral("1 file could not be stamped:"),
                       QStringLiteral("%1 files could not be stamped:"), failed) +
           listSection(QStringLiteral("1 file got another name, so that nothing was replaced:"),
                       QStringLiteral("%1 files got another name, so that nothing was replaced:"),
                       renamed);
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
        if (folderUsable)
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
    for (int i = 0; i < plan.keys.size() && !m_stopRequested; ++i) {
        std::optional<FileTurn> turn = beginFile(run, plan, i);
        if (!turn)
            continue; // removed during the run: its turn passes, no other file takes it
        const bool prepared = pickOutput(run, plan, *turn) && inspectSource(run, *turn) &&
                              stageOutput(run, plan, *turn) && buildCommand(run, plan, *turn);
        if (!prepared) {
            result.failures.append(failureOf(turn->source, turn->failure));
            continue;
        }
        m_host.announceCommand(ShellCommandLine(turn->command));
        if (m_dryRun) {
            if (turn->output != turn->expected)
                result.renamed.append({turn->source, turn->output});
            continue;
        }
        // A stop that came while this file was being prepared ends the run here.
        if (m_stopRequested)
            break;
        commitResult(*turn, encode(run, *turn), result);
    }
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
    });
    run.step(Placement, [&] {
        plan.options = m_host.readOptions();
        plan.constants.placement = PlacementText(plan.options.Position);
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
    });
    result.ran = true;
    return true;
}

std::optional<BatchRun::FileTurn> BatchRun::beginFile(GuardedProcedure& run, const RunPlan& plan,
                                                      int index) {
    FileTurn turn;
    turn.key = plan.keys[index];
    std::optional<QString> source;
    run.step(FileBusy, [&] { m_host.setBusy(true); });
    run.step(SourcePath, [&] { source = m_host.entryText(turn.key); });
    if (!source)
        return std::nullopt;
    turn.source = *source;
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
    run.step(EscapeText, [&] { turn.escapedText = EscapeStampText(turn.options.StampText); });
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
    if (!turn.facts.opened())
        turn.failure = turn.facts.error;
    else if (!turn.facts.hasVideo)
        turn.failure = QStringLiteral("no video stream");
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
            RemoveAbandonedStagedFiles(folder);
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
        turn.command = BuildStampCommand(plan.constants, turn.source, turn.options,
                                         turn.escapedText, turn.frameRate, target);
    });
    if (turn.command.program.isEmpty())
        turn.failure = QStringLiteral("no command line could be built");
    return !turn.command.program.isEmpty();
}

ProcessOutcome BatchRun::encode(GuardedProcedure& run, FileTurn& turn) {
    ProcessOutcome outcome;
    run.step(RunEncoder, [&] {
        outcome = m_runner.ShellAndWaitProgress(
            turn.command, {&m_host.progress(), turn.caption, turn.value, m_host.entryCount()});
    });
    return outcome;
}

QString BatchRun::resultProblem(const FileTurn& turn, const ProcessOutcome& outcome) const {
    if (outcome.stopped)
        return QStringLiteral("stopped before the end");
    if (!outcome.started)
        return QStringLiteral("the encoder could not be started");
    if (outcome.crashed)
        return QStringLiteral("the encoder crashed");
    const QString staged = turn.staged->path();
    const auto aboutOutput = [&](QString text) { return text.replace(staged, turn.output); };
    // What the encoder said about writing the result comes first: a full disk also leaves a
    // short or unreadable file, with an exit code of 0.
    const QString writing = EncoderLineAbout(outcome.errorOutput, staged);
    if (!writing.isEmpty())
        return aboutOutput(writing);
    if (outcome.exitCode != 0) {
        const QString said = EncoderErrorLine(outcome.errorOutput);
        return said.isEmpty()
                   ? QStringLiteral("the encoder ended with code %1").arg(outcome.exitCode)
                   : aboutOutput(said);
    }
    const MediaFacts result = InspectMedia(staged);
    if (!result.opened())
        return QStringLiteral("the result cannot be read: ") + aboutOutput(result.error);
    if (!result.hasVideo)
        return QStringLiteral("the result holds no video");
    return shortfall(turn, result);
}

QString BatchRun::shortfall(const FileTurn& turn, const MediaFacts& result) {
    if (!turn.facts.durationSeconds)
        return {};
    const double expected = *turn.facts.durationSeconds;
    const double read = result.durationSeconds.value_or(0);
    const double slack = kFramesOfSlack / std::max(1, turn.frameRate.toInt());
    if (read >= expected - slack)
        return {};
    return QStringLiteral("the source is damaged: %1 s of %2 s could be read")
        .arg(read, 0, 'f', 1)
        .arg(expected, 0, 'f', 1);
}

void BatchRun::commitResult(FileTurn& turn, const ProcessOutcome& outcome, BatchResult& result) {
    QString problem = resultProblem(turn, outcome);
    if (problem.isEmpty() && turn.staged->commit()) {
        ++result.stamped;
        if (turn.output != turn.expected)
            result.renamed.append({turn.source, turn.output});
        return;
    }
    if (problem.isEmpty())
        problem = QStringLiteral("the result could not be put in place: ") + turn.staged->error();
    turn.staged.reset();
    result.failures.append(failureOf(turn.source, problem));
}

void BatchRun::finishRun(GuardedProcedure& run, const RunPlan& plan, const BatchResult& result) {
    ProgressDisplay& bar = m_host.progress();
    run.step(RestoreText, [&] { m_host.setStampText(plan.savedText); });
    run.step(DefaultPointer, [&] { m_host.setBusy(false); });
    run.step(ResetValue, [&] { bar.setValue(0); });
    run.step(ResetCaption, [&] { bar.setCaption(QStringLiteral("Progress Bar")); });
    if (!m_stopRequested)
        run.step(Done, [&] { m_host.showMessage(doneMessage(result)); });
}

} // namespace orvelle
