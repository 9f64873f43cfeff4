#include "engine/BatchRun.h"

#include "engine/BatchHost.h"
#include "engine/FilterEscaping.h"
#include "engine/FrameRateProbe.h"
#include "engine/OutputPath.h"
#include "engine/Placement.h"
#include "engine/StampCommand.h"
#include "platform/EncoderLocator.h"
#include "platform/EncoderProgress.h"
#include "platform/FileOps.h"
#include "platform/FontLocator.h"
#include "platform/GuardedProcedure.h"
#include "platform/MediaInspector.h"
#include "platform/PathHelpers.h"
#include "platform/ProgressDisplay.h"
#include "platform/Rounding.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace orvelle {

namespace {

const QString kLocation = errorLocation("Form1", "PushButton2_Click");
constexpr int kFailuresListed = 20;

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
    RemoveOldOutput = 117,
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

QString failureReason(const ProcessOutcome& outcome) {
    if (!outcome.started)
        return QStringLiteral("the encoder could not be started");
    if (outcome.crashed)
        return QStringLiteral("the encoder crashed");
    const QString said = outcome.lastErrorLine();
    if (outcome.exitCode != 0)
        return said.isEmpty()
                   ? QStringLiteral("the encoder ended with code %1").arg(outcome.exitCode)
                   : said;
    return QStringLiteral("the encoder wrote no output");
}

// Removes an old or partial output; never the source, whatever form its path takes.
void removeOutput(const QString& output, const QString& source) {
    if (FileExists(output) && !IsSameFile(output, source))
        KillFile(output);
}

bool hasOutput(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

} // namespace

BatchRun::BatchRun(BatchHost& host, std::chrono::milliseconds pollInterval)
    : m_host(host), m_runner(pollInterval) {}

void BatchRun::requestStop() {
    m_stopRequested = true;
    m_runner.stop();
}

QString BatchRun::doneMessage(const QList<StampFailure>& failures) {
    QString message = QStringLiteral("Done.");
    if (failures.isEmpty())
        return message;
    message += failures.size() == 1
                   ? QStringLiteral("\n\n1 file could not be stamped:")
                   : QStringLiteral("\n\n%1 files could not be stamped:").arg(failures.size());
    for (qsizetype i = 0; i < failures.size() && i < kFailuresListed; ++i)
        message += QLatin1Char('\n') + FileNameOf(failures[i].source) + QStringLiteral(": ") +
                   failures[i].reason;
    if (failures.size() > kFailuresListed)
        message += QStringLiteral("\n... and %1 more").arg(failures.size() - kFailuresListed);
    return message;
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
    ProgressDisplay& bar = m_host.progress();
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
        return;
    }
    run.step(EventsAfterEncoder, [&] { m_host.processEvents(); });

    StampRunConstants constants;
    StampOptions options;
    QString savedText;
    QList<quint64> keys;
    run.step(EncoderPath, [&] {
        constants.encoderPath = encoder.isEmpty() ? QStringLiteral("ffmpeg") : encoder;
    });
    run.step(Placement, [&] {
        options = m_host.readOptions();
        constants.placement = PlacementText(options.Position);
    });
    run.step(FontFile,
             [&] { constants.escapedFontFile = EscapeFontFile(FontFileFor(options.FontName)); });
    run.step(FontSize, [&] { constants.fontSize = options.FontSize; });
    run.step(SavedText, [&] { savedText = options.StampText; });
    run.step(EntryCount, [&] {
        for (int i = 0; i < m_host.entryCount(); ++i)
            keys.append(m_host.entryKeyAt(i));
        m_host.filesWaiting(keys);
    });
    result.ran = true;

    for (int i = 0; i < keys.size() && !m_stopRequested; ++i) {
        std::optional<QString> source;
        run.step(FileBusy, [&] { m_host.setBusy(true); });
        run.step(SourcePath, [&] { source = m_host.entryText(keys[i]); });
        if (!source)
            continue; // removed during the run: its turn passes, no other file takes it
        m_host.fileStarted(keys[i]);

        int value = 0;
        QString caption;
        run.step(ProgressValue, [&] {
            const int count = std::max(1, m_host.entryCount());
            value = std::clamp(static_cast<int>(roundHalfEven((i + 1) * 100.0 / count)), 0, 100);
            bar.setValue(value);
        });
        run.step(ProgressCaption, [&] {
            caption = QStringLiteral("Processing: ") + FileNameOf(*source);
            bar.setCaption(caption);
        });
        run.step(FileEvents, [&] { m_host.processEvents(); });
        run.step(ResolveText, [&] { m_host.resolveStampText(*source); });

        QString output;
        QString escapedText;
        QString frameRate = QStringLiteral("25");
        run.step(OutputPath, [&] {
            options = m_host.readOptions();
            output = OutputPathFor(*source, options.SaveToFolder, options.OutputFolder);
        });
        run.step(EscapeText, [&] { escapedText = EscapeStampText(options.StampText); });
        // The source's length is what the encoder's progress is measured against.
        std::optional<double> duration;
        run.step(FrameRate, [&] {
            const MediaFacts facts = InspectMedia(*source);
            frameRate = GetFrameRateOfVideo(facts, m_host.errorReporter());
            duration = facts.durationSeconds;
        });
        if (!m_dryRun)
            run.step(RemoveOldOutput, [&] {
                m_host.processEvents();
                removeOutput(output, *source);
            });

        std::optional<StampCommand> command;
        run.step(BuildCommand, [&] {
            const StampOptions current = m_host.readOptions();
            options.BackgroundType = current.BackgroundType;
            options.FontColor = current.FontColor;
            options.BoxColor = current.BoxColor;
            command =
                BuildStampCommand(constants, *source, options, escapedText, frameRate, output);
        });
        if (!command) {
            result.failures.append({*source, QStringLiteral("no command line could be built")});
            m_host.fileFinished(keys[i], FileStatus::Failed, result.failures.last().reason);
            continue;
        }
        m_host.announceCommand(command->text());
        // A stop that came while this file was being prepared ends the run here.
        if (m_stopRequested)
            m_host.fileFinished(keys[i], FileStatus::Stopped, QString());
        if (m_dryRun || m_stopRequested)
            continue;

        ProcessOutcome outcome;
        run.step(RunEncoder, [&] {
            ProgressRequest request{&bar, caption, value, m_host.entryCount()};
            request.durationSeconds = duration;
            request.onProgress = [&](double fraction, std::optional<double> secondsLeft) {
                m_host.fileProgress(keys[i], fraction, secondsLeft);
            };
            outcome = m_runner.ShellAndWaitProgress(
                EncoderProgress::reporting(command->processCommand()), request);
        });
        if (outcome.succeeded() && hasOutput(output)) {
            ++result.stamped;
            m_host.fileFinished(keys[i], FileStatus::Stamped, output);
            continue;
        }
        removeOutput(output, *source);
        if (outcome.stopped) {
            m_host.fileFinished(keys[i], FileStatus::Stopped, QString());
            continue;
        }
        result.failures.append({*source, failureReason(outcome)});
        m_host.fileFinished(keys[i], FileStatus::Failed, result.failures.last().reason);
    }
    result.stopped = m_stopRequested;

    run.step(RestoreText, [&] { m_host.setStampText(savedText); });
    run.step(DefaultPointer, [&] { m_host.setBusy(false); });
    run.step(ResetValue, [&] { bar.setValue(0); });
    run.step(ResetCaption, [&] { bar.setCaption(QStringLiteral("Progress Bar")); });
    run.step(Done, [&] { m_host.showDoneMessage(doneMessage(result.failures), result); });
}

} // namespace orvelle
