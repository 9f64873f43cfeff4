/*
 * Writes orvelle-cli's stamp preview. writePreview first refuses a picture path that names any of
 * the videos. It then builds the encoder's preview command for the first file and starts it on the
 * ProcessRunner. Once that run has ended, it hands the exit status to `done`.
 */
#include "cli/CliPreview.h"

#include "engine/EncoderMessages.h"
#include "engine/OutputPicker.h"
#include "engine/PreviewCommand.h"
#include "platform/EncoderLocator.h"
#include "platform/Failure.h"
#include "platform/ProcessRunner.h"

#include <QFileInfo>

#include <cstdio>

namespace orvelle {

namespace {

// Whether the picture's path leads to a named file: through links, other spellings of its
// folder, or another name of the same file.
bool leadsToAFile(const QString& pictureFile, const QStringList& files) {
    // The picker serves only to compare the picture's path with the videos' paths. Each video is
    // added under its index, with itself as both paths.
    OutputPicker named([](const QString&) { return false; });
    for (int i = 0; i < files.size(); ++i)
        named.addSource(quint64(i), files[i], files[i]);
    return named.isQueuedSource(pictureFile);
}

} // namespace

void writePreview(const StampOptions& options, const QStringList& files, const QString& pictureFile,
                  ErrorReporter& reporter, ProcessRunner& runner,
                  const std::function<void(int status)>& done) {
    const QString source = files.first();
    // Status 2, the one for wrong arguments.
    if (leadsToAFile(pictureFile, files)) {
        std::fprintf(stderr, "orvelle-cli: the preview picture %s is one of the videos named\n",
                     pictureFile.toLocal8Bit().constData());
        done(2);
        return;
    }
    std::optional<ProcessCommand> command;
    // BuildPreviewCommand may throw Failure for this source; its description is printed and the
    // status is 1.
    try {
        command = BuildPreviewCommand(options, source, pictureFile, reporter);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "orvelle-cli: no preview of %s: %s\n",
                     source.toLocal8Bit().constData(),
                     failure.description().toLocal8Bit().constData());
        done(1);
        return;
    }
    // An empty command is reported as a missing encoder, with status 1.
    if (!command) {
        std::fprintf(stderr, "%s\n", encoderMissingMessage().toLocal8Bit().constData());
        done(1);
        return;
    }
    const int number = runner.start(*command);
    // The runner signals the end of each process it runs, so the number returned by start picks
    // out this one.
    QObject::connect(&runner, &ProcessRunner::ended, &runner,
                     [number, source, pictureFile, done](int ended, const ProcessOutcome& outcome) {
                         if (ended != number)
                             return;
                         // Success also needs a non-empty picture. A missing file reads as size 0,
                         // so an encoder that reports success without writing still gives status
                         // 1.
                         if (outcome.succeeded() && QFileInfo(pictureFile).size() > 0) {
                             done(0);
                             return;
                         }
                         std::fprintf(
                             stderr, "orvelle-cli: no preview of %s: %s\n",
                             source.toLocal8Bit().constData(),
                             EncoderErrorLine(outcome.errorOutput).toLocal8Bit().constData());
                         done(1);
                     });
}

} // namespace orvelle
