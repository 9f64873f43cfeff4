#include "engine/BatchRun.h"

#include "engine/BatchObserver.h"
#include "engine/BatchProgress.h"
#include "engine/FilePlan.h"
#include "engine/FilterEscaping.h"
#include "engine/FrameRateProbe.h"
#include "engine/FurtherStamps.h"
#include "engine/LengthSurvey.h"
#include "engine/OutputPath.h"
#include "engine/OutputPicker.h"
#include "engine/Placement.h"
#include "engine/ResultCheck.h"
#include "engine/StampCommand.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "platform/EncoderLocator.h"
#include "platform/EncoderProgress.h"
#include "platform/Failure.h"
#include "platform/FileOps.h"
#include "platform/FontLocator.h"
#include "platform/GuardedProcedure.h"
#include "platform/MediaInspector.h"
#include "platform/NameLimits.h"
#include "platform/PathHelpers.h"
#include "platform/ProgressDisplay.h"
#include "platform/Rounding.h"
#include "platform/ShellQuoting.h"
#include "platform/StagedFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMap>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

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
    BusyPointer = 14,
    LocateTheEncoder = 20,
    EncoderPath = 40,
    Placement = 42,
    FontFile = 79,
    FontSize = 81,
    SavedText = 83,
    EntryCount = 85,
    SourcePath = 89,
    ProgressValue = 91,
    ProgressCaption = 93,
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

// The threads that open sources. Never waited for: a source that hangs in the kernel (a
// network folder that stopped answering) must not hold the program's exit.
QThreadPool& inspectionPool() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(std::max(8, QThread::idealThreadCount()));
        return threads;
    }();
    return *pool;
}

} // namespace

// One file on its way through the run.
struct BatchRun::FileTurn {
    ~FileTurn() { dropInspection(); }

    // The answer of an inspection still under way is no longer wanted.
    void dropInspection() {
        if (watcher) {
            watcher->disconnect();
            watcher->deleteLater();
            watcher = nullptr;
        }
        if (deadline) {
            deadline->stop();
            deadline->deleteLater();
            deadline = nullptr;
        }
    }

    int index = 0;
    quint64 key = 0;
    QString source;
    StampOptions options;
    QString expected;
    QString output;
    StampSpans spans;
    DrawnStamps further;
    QString frameRate = QStringLiteral("25");
    MediaFacts facts;
    std::unique_ptr<StagedFile> staged;
    FilePlan plan;
    ProcessCommand command;
    QFutureWatcher<MediaFacts>* watcher = nullptr;
    QTimer* deadline = nullptr;
    // Set where the result takes a .mkv name: no muxer writes the source's container.
    bool namedForMatroska = false;
    // Why the file cannot be stamped, once that is known.
    QString failure;
};

// What a run fixes before its first file, and where it stands.
struct BatchRun::RunState {
    StampOptions current() const {
        return snapshot.currentOptions ? snapshot.currentOptions() : snapshot.options;
    }
    bool stillQueued(quint64 key) const {
        return !snapshot.stillQueued || snapshot.stillQueued(key);
    }
    // Seconds since the run started.
    double now() const { return clock.elapsed() / 1000.0; }
    bool nothingLeft() const {
        return (stopRequested || next >= snapshot.files.size()) && inspecting.empty() &&
               encoding.empty();
    }

    RunSnapshot snapshot;
    StampRunConstants constants;
    QString savedText;
    OutputPicker picker;
    QSet<QString> sweptFolders;
    // How far the whole batch has come, since when it runs, and what the bar shows of it.
    BatchProgress progress;
    QElapsedTimer clock;
    int barValue = 0;
    std::unique_ptr<LengthSurvey> survey;
    // The queue position of the next file to start.
    int next = 0;
    bool stopRequested = false;
    // Set while files are being started, so that an event handled meanwhile (a report's
    // message box runs the event loop) does not start files of its own or end the run.
    bool advancing = false;
    bool finishing = false;
    // Files whose source is being inspected, by queue position.
    std::map<int, std::unique_ptr<FileTurn>> inspecting;
    // Files whose encoder runs, by the runner's number for it.
    std::map<int, std::unique_ptr<FileTurn>> encoding;
    // What the wait for an encoder shows, and the caption it goes back to: the file started
    // last.
    ProgressRequest waiting;
    // By queue position, so that files done side by side are listed in queue order.
    QMap<int, StampFailure> failures;
    QMap<int, RenamedOutput> renamed;
    QMultiMap<int, StampFailure> notes;
};

BatchRun::BatchRun(BatchObserver& observer, ProgressDisplay& bar, ErrorReporter& reporter,
                   std::chrono::milliseconds pollInterval, QObject* parent)
    : QObject(parent), m_observer(observer), m_bar(bar), m_reporter(reporter),
      m_notice(pollInterval), m_inspector(InspectMedia) {
    connect(&m_runner, &ProcessRunner::ended, this, &BatchRun::encoderEnded);
}

BatchRun::~BatchRun() {
    // Encoders still at work are ended; their hidden files go with the plan.
    m_runner.disconnect(this);
    m_runner.stop();
}

void BatchRun::setInspector(Inspector inspector, std::chrono::milliseconds deadline) {
    m_inspector = std::move(inspector);
    m_inspectionDeadline = deadline;
}

void BatchRun::requestStop() {
    if (!m_plan || m_plan->finishing)
        return;
    m_plan->stopRequested = true;
    m_runner.stop();
    // An inspection cannot be called back; its answer is simply not waited for.
    auto abandoned = std::move(m_plan->inspecting);
    m_plan->inspecting.clear();
    for (const auto& [index, turn] : abandoned) {
        m_plan->progress.dropped(index);
        m_observer.fileFinished(turn->key, FileStatus::Stopped, QString());
    }
    abandoned.clear();
    advance();
}

void BatchRun::start(const RunSnapshot& snapshot) {
    if (m_plan)
        return;
    m_result = BatchResult();
    GuardedProcedure run(m_reporter, kLocation);
    bool hasEntries = false;
    bool folderUsable = false;
    QString patternProblem;
    run.step(HasEntries, [&] { hasEntries = !snapshot.files.isEmpty(); });
    if (!hasEntries) {
        run.step(NoFiles, [&] { m_observer.showMessage(QStringLiteral("No files added.")); });
    } else {
        run.step(FolderCheck, [&] {
            const StampOptions& options = snapshot.options;
            folderUsable = !options.SaveToFolder || FolderExists(options.OutputFolder);
        });
        run.step(FolderCheck, [&] {
            patternProblem = StampPatternProblem(snapshot.options);
            if (!patternProblem.isEmpty())
                patternProblem.prepend(QStringLiteral("the pattern cannot be drawn: "));
            else
                patternProblem = FurtherStampsProblem(snapshot.options.FurtherStamps);
        });
        QString writeProblem;
        // Before any encoder runs, as a missing folder is.
        if (folderUsable && snapshot.options.SaveToFolder)
            run.step(FolderCheck,
                     [&] { writeProblem = FolderWriteProblem(snapshot.options.OutputFolder); });
        if (!patternProblem.isEmpty())
            m_observer.showMessage(patternProblem.left(1).toUpper() + patternProblem.mid(1) +
                                   QLatin1Char('.'));
        else if (!folderUsable)
            run.step(FolderMissing, [&] {
                m_observer.showMessage(
                    QStringLiteral("Folder does not exist. Please select another folder."));
            });
        else if (!writeProblem.isEmpty())
            m_observer.showMessage(
                QStringLiteral("Cannot write into %1: %2.")
                    .arg(QDir::toNativeSeparators(snapshot.options.OutputFolder), writeProblem));
        folderUsable = folderUsable && writeProblem.isEmpty();
    }
    if (hasEntries && folderUsable && patternProblem.isEmpty() && prepareRun(snapshot)) {
        advance();
        return;
    }
    Q_EMIT finished(m_result);
}

bool BatchRun::prepareRun(const RunSnapshot& snapshot) {
    GuardedProcedure run(m_reporter, kLocation);
    run.step(BusyPointer, [&] { m_observer.setBusy(true); });

    QString encoder;
    run.step(LocateTheEncoder, [&] { encoder = LocateEncoder(); });
    if (encoder.isEmpty() && !m_dryRun) {
        m_result.encoderMissing = true;
        run.step(DefaultPointer, [&] { m_observer.setBusy(false); });
        m_observer.showMessage(encoderMissingMessage());
        return false;
    }

    auto plan = std::make_unique<RunState>();
    plan->snapshot = snapshot;
    plan->progress = BatchProgress(int(snapshot.files.size()), m_jobs);
    plan->clock.start();
    if (!m_dryRun) {
        QStringList sources;
        for (const QueuedFile& file : snapshot.files)
            sources.append(file.path);
        plan->survey = std::make_unique<LengthSurvey>(sources);
        connect(plan->survey.get(), &LengthSurvey::lengthFound, this,
                [this](int index, double seconds) {
                    // What the file's own opening found stays.
                    if (m_plan && seconds > 0)
                        m_plan->progress.setLength(index, seconds);
                });
    }
    const StampOptions& options = snapshot.options;
    run.step(EncoderPath, [&] {
        plan->constants.encoderPath = encoder.isEmpty() ? QStringLiteral("ffmpeg") : encoder;
        // Encoders side by side share the cores between them rather than each taking all.
        if (m_jobs > 1)
            plan->constants.encoderThreads = std::max(1, QThread::idealThreadCount() / m_jobs);
    });
    run.step(Placement, [&] {
        plan->constants.placement =
            PlacementText(options.Position, StampLineCount(options.StampText));
    });
    run.step(FontFile, [&] {
        plan->constants.escapedFontFile = EscapeFontFile(FontFileFor(options.FontName));
    });
    run.step(FontSize, [&] { plan->constants.fontSize = options.FontSize; });
    run.step(SavedText, [&] { plan->savedText = options.StampText; });
    run.step(EntryCount, [&] {
        QList<quint64> keys;
        for (const QueuedFile& file : snapshot.files) {
            keys.append(file.key);
            plan->picker.addSource(
                file.key, file.path,
                OutputPathFor(file.path, options.SaveToFolder, options.OutputFolder));
        }
        m_observer.filesWaiting(keys);
    });
    m_plan = std::move(plan);
    m_result.ran = true;
    return true;
}

void BatchRun::advance() {
    if (!m_plan || m_plan->advancing || m_plan->finishing)
        return;
    RunState& plan = *m_plan;
    plan.advancing = true;
    // One at a time, the next file waits for the one before; with jobs, for a free place.
    while (!plan.stopRequested && plan.next < plan.snapshot.files.size() &&
           int(plan.inspecting.size() + plan.encoding.size()) < m_jobs)
        beginFile(plan.next++);
    plan.advancing = false;
    showProgress();
    if (plan.nothingLeft())
        finishRun();
}

void BatchRun::beginFile(int index) {
    RunState& plan = *m_plan;
    GuardedProcedure run(m_reporter, kLocation);
    auto turn = std::make_unique<FileTurn>();
    turn->index = index;
    turn->key = plan.snapshot.files[index].key;
    turn->source = plan.snapshot.files[index].path;
    bool queued = false;
    run.step(SourcePath, [&] { queued = plan.stillQueued(turn->key); });
    if (!queued) {
        // Removed during the run: its turn passes, no other file takes it.
        plan.progress.dropped(index);
        return;
    }
    plan.progress.started(index, plan.now());
    m_observer.fileStarted(turn->key);
    run.step(ProgressValue, [&] { showProgress(); });
    QString caption;
    run.step(ProgressCaption, [&] {
        caption = QStringLiteral("Processing: ") + FileNameOf(turn->source);
        m_bar.setCaption(caption);
    });
    // The bar follows the batch; the wait only says that it goes on.
    plan.waiting = {&m_bar, caption, std::nullopt, std::nullopt};
    run.step(ResolveText, [&] {
        turn->options = plan.current();
        // The running clocks show the recording's start as corrected, as they are burned in.
        turn->options.StampText = StampCombo(
            turn->options.StampKind, turn->options.ShowMilliseconds, turn->options.StampText, false,
            turn->source, m_reporter, QDateTime::currentDateTime(), QLocale(),
            turn->options.ClockCorrectionSeconds);
        turn->options.FurtherStamps = ResolveFurtherTexts(turn->options.FurtherStamps, turn->source,
                                                          m_reporter, QDateTime::currentDateTime());
        m_observer.showStampText(turn->options.StampText);
    });
    // A stop that came while this file was being started ends the run here.
    if (plan.stopRequested) {
        plan.progress.dropped(index);
        m_observer.fileFinished(turn->key, FileStatus::Stopped, QString());
        return;
    }
    if (!pickOutput(*turn)) {
        fail(*turn);
        return;
    }
    if (nameWasNotUtf8(turn->source)) {
        turn->failure = QStringLiteral(
            "its name is not valid UTF-8, so it cannot be opened under the name shown; "
            "rename the file");
        fail(*turn);
        return;
    }
    inspect(std::move(turn));
}

bool BatchRun::pickOutput(FileTurn& turn) {
    GuardedProcedure run(m_reporter, kLocation);
    run.step(OutputPath, [&] {
        const StampOptions& options = turn.options;
        turn.expected = OutputPathFor(turn.source, options.SaveToFolder, options.OutputFolder);
        turn.output = m_plan->picker.pick(
            turn.key, turn.expected,
            JoinedOutputPath(turn.source, options.SaveToFolder, options.OutputFolder));
    });
    if (turn.output.isEmpty())
        turn.failure = QStringLiteral("no output path could be formed");
    else
        turn.failure = NameLengthProblem(turn.output);
    return turn.failure.isEmpty();
}

void BatchRun::inspect(std::unique_ptr<FileTurn> turn) {
    const int index = turn->index;
    const QString source = turn->source;
    turn->watcher = new QFutureWatcher<MediaFacts>(this);
    connect(turn->watcher, &QFutureWatcher<MediaFacts>::finished, this,
            [this, index, watcher = turn->watcher] { inspected(index, watcher->result()); });
    turn->deadline = new QTimer(this);
    turn->deadline->setSingleShot(true);
    connect(turn->deadline, &QTimer::timeout, this, [this, index] { inspectionOverdue(index); });
    QFutureWatcher<MediaFacts>* watcher = turn->watcher;
    turn->deadline->start(m_inspectionDeadline);
    m_plan->inspecting.emplace(index, std::move(turn));
    watcher->setFuture(QtConcurrent::run(&inspectionPool(), m_inspector, source));
}

std::unique_ptr<BatchRun::FileTurn> BatchRun::takeInspected(int index) {
    if (!m_plan)
        return nullptr;
    const auto found = m_plan->inspecting.find(index);
    if (found == m_plan->inspecting.end())
        return nullptr;
    std::unique_ptr<FileTurn> turn = std::move(found->second);
    m_plan->inspecting.erase(found);
    turn->dropInspection();
    return turn;
}

void BatchRun::inspectionOverdue(int index) {
    std::unique_ptr<FileTurn> turn = takeInspected(index);
    if (!turn)
        return;
    // Most likely a network folder that stopped answering; the thread stays stuck, the run
    // goes on without it.
    turn->failure = QStringLiteral("it did not answer within %1 s")
                        .arg(double(m_inspectionDeadline.count()) / 1000.0);
    fail(*turn);
    turn.reset();
    advance();
}

void BatchRun::inspected(int index, const MediaFacts& facts) {
    std::unique_ptr<FileTurn> turn = takeInspected(index);
    if (!turn)
        return;
    if (!readFacts(*turn, facts) || !nameForContainer(*turn) || !stageOutput(*turn) ||
        !buildCommand(*turn)) {
        fail(*turn);
    } else {
        m_observer.announceCommand(ShellCommandLine(turn->command));
        if (!m_dryRun)
            startEncoder(std::move(turn));
        else if (turn->output != turn->expected)
            m_plan->renamed.insert(turn->index, {turn->source, turn->output});
    }
    // A file that goes no further takes its hidden file with it before the run may end.
    turn.reset();
    advance();
}

bool BatchRun::readFacts(FileTurn& turn, const MediaFacts& facts) {
    GuardedProcedure run(m_reporter, kLocation);
    run.step(FrameRate, [&] {
        turn.facts = facts;
        m_plan->progress.setLength(turn.index, facts.durationSeconds.value_or(0));
        turn.frameRate = GetFrameRateOfVideo(turn.facts, m_reporter);
    });
    // After the facts: a running clock is read from the same opening of the source.
    QString drawingFailure;
    run.step(EscapeText, [&] {
        try {
            turn.spans = StampSpansFor(turn.options, turn.source, turn.facts);
            turn.further = DrawFurtherStamps(turn.options.FurtherStamps, turn.source, turn.facts);
        } catch (const Failure& failure) {
            // A pattern that cannot be had for this file: the file's failure, not the run's.
            drawingFailure = failure.description();
        }
    });
    if (!turn.facts.opened())
        turn.failure = turn.facts.error;
    else if (!turn.facts.hasVideo)
        turn.failure = QStringLiteral("no video stream");
    // The encoder would block on such a source as the inspector would have.
    else if (IsSpecialFile(turn.source))
        turn.failure = QStringLiteral("not a regular file");
    else
        turn.failure = drawingFailure;
    return turn.failure.isEmpty();
}

bool BatchRun::nameForContainer(FileTurn& turn) {
    if (!ResultContainer(turn.output, turn.facts).isEmpty())
        return true;
    // Never one container under another's extension: the result is Matroska, named so.
    const auto asMatroska = [](const QString& path) {
        const QFileInfo info(path);
        const QString name = info.suffix().isEmpty()
                                 ? info.fileName()
                                 : info.fileName().chopped(info.suffix().size() + 1);
        return info.dir().filePath(name + QStringLiteral(".mkv"));
    };
    const StampOptions& options = turn.options;
    turn.expected = asMatroska(turn.expected);
    turn.output = m_plan->picker.pick(
        turn.key, turn.expected,
        asMatroska(JoinedOutputPath(turn.source, options.SaveToFolder, options.OutputFolder)));
    turn.namedForMatroska = true;
    turn.failure = NameLengthProblem(turn.output);
    return turn.failure.isEmpty();
}

bool BatchRun::stageOutput(FileTurn& turn) {
    if (m_dryRun)
        return true;
    GuardedProcedure run(m_reporter, kLocation);
    RunState& plan = *m_plan;
    run.step(PrepareOutput, [&] {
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

bool BatchRun::buildCommand(FileTurn& turn) {
    GuardedProcedure run(m_reporter, kLocation);
    run.step(BuildCommand, [&] {
        // The colours are read as the command is built: a change reaches this very file.
        const StampOptions current = m_plan->current();
        turn.options.BackgroundType = current.BackgroundType;
        turn.options.FontColor = current.FontColor;
        turn.options.BoxColor = current.BoxColor;
        turn.plan = PlanFile(turn.facts, turn.output,
                             turn.staged ? turn.staged->path() : turn.output, turn.options.Quality);
        if (!turn.plan.failure.isEmpty())
            return;
        if (turn.namedForMatroska)
            turn.plan.otherNotes.prepend(
                QStringLiteral("written as Matroska, named %1: no muxer writes the source's "
                               "container (%2)")
                    .arg(FileNameOf(turn.output), turn.facts.container));
        const QString filter =
            StampFilter(m_plan->constants, turn.options, turn.spans, turn.frameRate, turn.further);
        if (turn.plan.keepFilter(filter))
            turn.command =
                BuildStampCommand(m_plan->constants, turn.source, filter, turn.plan.target);
    });
    if (!turn.plan.failure.isEmpty())
        turn.failure = turn.plan.failure;
    else if (turn.command.program.isEmpty())
        turn.failure = QStringLiteral("no command line could be built");
    return turn.failure.isEmpty();
}

void BatchRun::startEncoder(std::unique_ptr<FileTurn> turn) {
    RunState& plan = *m_plan;
    GuardedProcedure run(m_reporter, kLocation);
    run.step(RunEncoder, [&] {
        // The encoder's own report, against the source's length, is how far the file has come.
        ProgressReport report{
            turn->facts.durationSeconds,
            [this, key = turn->key, index = turn->index](double done, std::optional<double> left) {
                m_observer.fileProgress(key, done, left);
                if (m_plan) {
                    m_plan->progress.setFraction(index, done, m_plan->now());
                    showProgress();
                }
            }};
        const int number =
            m_runner.start(EncoderProgress::reporting(turn->command), std::move(report));
        m_notice.begin(plan.waiting);
        plan.progress.encoding(turn->index, plan.now());
        plan.encoding.emplace(number, std::move(turn));
    });
}

void BatchRun::encoderEnded(int number, const ProcessOutcome& outcome) {
    if (!m_plan)
        return;
    RunState& plan = *m_plan;
    const auto found = plan.encoding.find(number);
    if (found == plan.encoding.end())
        return;
    std::unique_ptr<FileTurn> turn = std::move(found->second);
    plan.encoding.erase(found);
    // The wait goes on while other encoders work; ending it would say the caption again.
    if (plan.encoding.empty())
        m_notice.end();
    m_observer.encoderMessages(turn->key, outcome.errorOutput);
    QString problem = ResultProblem(outcome, turn->staged->path(), turn->output, turn->facts,
                                    turn->plan.target.streams, turn->frameRate.toInt());
    if (problem.isEmpty() && turn->staged->commit()) {
        ++m_result.stamped;
        plan.progress.encoded(turn->index, plan.now());
        const QStringList notes = turn->plan.notes();
        for (const QString& note : notes)
            plan.notes.insert(turn->index, failureOf(turn->source, note));
        m_observer.fileNotes(turn->key, notes);
        const bool renamed = turn->output != turn->expected;
        if (renamed)
            plan.renamed.insert(turn->index, {turn->source, turn->output});
        m_observer.fileFinished(turn->key, renamed ? FileStatus::Renamed : FileStatus::Stamped,
                                turn->output);
    } else if (outcome.stopped) {
        // Not a failure of the file: the user ended the run.
        plan.progress.dropped(turn->index);
        m_observer.fileFinished(turn->key, FileStatus::Stopped, QString());
    } else {
        if (problem.isEmpty())
            problem =
                QStringLiteral("the result could not be put in place: ") + turn->staged->error();
        turn->failure = problem;
        fail(*turn);
    }
    // The hidden file of a result not put in place goes before the end message shows.
    turn.reset();
    advance();
}

void BatchRun::showProgress() {
    RunState& plan = *m_plan;
    const double done = plan.progress.fraction();
    // A length learnt late can make the share done smaller; the bar does not go back for it.
    plan.barValue =
        std::max(plan.barValue, std::clamp(static_cast<int>(roundHalfEven(done * 100)), 0, 100));
    m_bar.setValue(plan.barValue);
    m_observer.batchProgress(done, plan.progress.secondsLeft(plan.now()));
}

void BatchRun::fail(const FileTurn& turn) {
    const StampFailure failure = failureOf(turn.source, turn.failure);
    m_plan->failures.insert(turn.index, failure);
    m_plan->progress.dropped(turn.index);
    m_observer.fileFinished(turn.key, FileStatus::Failed, failure.reason);
}

void BatchRun::finishRun() {
    RunState& plan = *m_plan;
    plan.finishing = true;
    m_notice.end();
    m_result.failures = plan.failures.values();
    m_result.renamed = plan.renamed.values();
    m_result.notes = plan.notes.values();
    m_result.stopped = plan.stopRequested;
    GuardedProcedure run(m_reporter, kLocation);
    run.step(RestoreText, [&] { m_observer.showStampText(plan.savedText); });
    run.step(DefaultPointer, [&] { m_observer.setBusy(false); });
    run.step(ResetValue, [&] { m_bar.setValue(0); });
    run.step(ResetCaption, [&] { m_bar.setCaption(QStringLiteral("Progress Bar")); });
    // The run counts as going on until its message is answered, as a second start is then
    // still turned away.
    run.step(Done, [&] { m_observer.showDoneMessage(DoneMessage(m_result), m_result); });
    m_plan.reset();
    Q_EMIT finished(m_result);
}

} // namespace orvelle
