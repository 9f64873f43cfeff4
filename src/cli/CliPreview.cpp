#include "cli/CliPreview.h"

#include "engine/EncoderMessages.h"
#include "engine/PreviewCommand.h"
#include "platform/EncoderLocator.h"
#include "platform/Failure.h"
#include "platform/ProcessRunner.h"

#include <QFileInfo>

#include <cstdio>

namespace orvelle {

int writePreview(const StampOptions& options, const QString& source, const QString& pictureFile,
                 ErrorReporter& reporter) {
    std::optional<ProcessCommand> command;
    try {
        command = BuildPreviewCommand(options, source, pictureFile, reporter);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "orvelle-cli: no preview of %s: %s\n",
                     source.toLocal8Bit().constData(),
                     failure.description().toLocal8Bit().constData());
        return 1;
    }
    if (!command) {
        std::fprintf(stderr, "%s\n", encoderMissingMessage().toLocal8Bit().constData());
        return 1;
    }
    ProcessRunner runner;
    const ProcessOutcome outcome = runner.ShellAndWait(*command);
    if (outcome.succeeded() && QFileInfo(pictureFile).size() > 0)
        return 0;
    std::fprintf(stderr, "orvelle-cli: no preview of %s: %s\n", source.toLocal8Bit().constData(),
                 EncoderErrorLine(outcome.errorOutput).toLocal8Bit().constData());
    return 1;
}

} // namespace orvelle
