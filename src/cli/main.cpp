/*
 * Runs the command-line stamper. It takes the saved stamp choices as defaults and parses the
 * arguments over them. Then it prints help or version, writes a preview, or starts a batch run on
 * a ConsoleHost and runs the event loop until the run emits finished.
 */
#include "cli/ApplicationFor.h"
#include "cli/CliOptions.h"
#include "cli/CliPreview.h"
#include "cli/ConsoleHost.h"
#include "cli/StopSignals.h"
#include "engine/BatchRun.h"
#include "engine/StampTextResolver.h"
#include "platform/ProcessRunner.h"
#include "settings/SettingsStore.h"
#include "settings/StoredChoices.h"
#include "settings/StoredStamps.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <optional>

using namespace orvelle;

int main(int argc, char** argv) {
    const SettingsStore settings;
    const StoredStamps stored = storedFurtherStamps(settings);
    const std::unique_ptr<QCoreApplication> app = ApplicationFor(argc, argv, stored.stamps);
    // The look of the stamp comes from the window's saved choices; the results go next to
    // each source unless --out says otherwise.
    StampOptions defaults;
    defaults.SaveToFolder = false;
    defaults.StampText = defaultOwnText(0);
    // Stored choices are applied over these defaults. The further stamps come from the same read
    // that reported missing pictures.
    defaults = storedStampOptions(settings, defaults);
    defaults.FurtherStamps = stored.stamps;
    const CliOptions options = ParseCliArguments(app->arguments().mid(1), defaults);
    if (options.help) {
        std::fputs(cliUsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("orvelle-cli " ORVELLE_VERSION);
        return 0;
    }
    // Said once; the window's stamp with that picture is skipped until one is chosen again.
    for (const QString& gone : stored.gonePictures)
        std::fprintf(stderr,
                     "orvelle-cli: the picture %s of a saved stamp is gone; that stamp "
                     "is left out\n",
                     gone.toLocal8Bit().constData());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "orvelle-cli: %s\nTry 'orvelle-cli --help'.\n",
                     options.error.toLocal8Bit().constData());
        // Status 2 marks bad arguments, apart from the 0 and 1 a run returns.
        return 2;
    }

    ConsoleHost host(options.stamp, options.files, options.dryRun);
    if (!options.previewFile.isEmpty()) {
        ProcessRunner runner;
        std::optional<int> status;
        writePreview(options.stamp, options.files, options.previewFile, host.errorReporter(),
                     runner, [&status](int answer) {
                         status = answer;
                         QCoreApplication::exit(answer);
                     });
        // If the callback ran before writePreview returned, the status is returned directly.
        // Entering an event loop then would leave nothing to end it.
        return status ? *status : app->exec();
    }
    BatchRun run(host, host.progress(), host.errorReporter());
    run.setDryRun(options.dryRun);
    run.setJobs(options.jobs);
    const auto exitStatus = [](const BatchResult& result) {
        if (result.stopped)
            std::fputs("Stopped.\n", stderr);
        // 0 only when allStamped holds: the run ran, had its encoder, was not stopped and recorded
        // no failure.
        return result.allStamped() ? 0 : 1;
    };
    StopSignals stopSignals;
    // A stop signal ends the encoders through the run, which still emits finished, with stopped
    // set.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &run, &BatchRun::requestStop);
    QObject::connect(&run, &BatchRun::finished, app.get(), [&](const BatchResult& result) {
        QCoreApplication::exit(exitStatus(result));
    });
    run.start(host.snapshot());
    // A run refused or over at once has ended before the event loop would start.
    return run.isRunning() ? app->exec() : exitStatus(run.result());
}
