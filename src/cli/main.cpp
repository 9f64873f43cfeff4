#include "cli/CliOptions.h"
#include "cli/CliPreview.h"
#include "cli/ConsoleHost.h"
#include "cli/StopSignals.h"
#include "engine/BatchRun.h"
#include "settings/SettingsStore.h"
#include "settings/StoredChoices.h"

#include <QCoreApplication>

#include <cstdio>

using namespace orvelle;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The look of the stamp comes from the window's saved choices; the results go next to
    // each source unless --out says otherwise.
    StampOptions defaults;
    defaults.SaveToFolder = false;
    defaults.StampText = QStringLiteral("Your text goes here");
    defaults = storedStampOptions(SettingsStore(), defaults);
    const CliOptions options = ParseCliArguments(app.arguments().mid(1), defaults);
    if (options.help) {
        std::fputs(cliUsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("orvelle-cli " ORVELLE_VERSION);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "orvelle-cli: %s\nTry 'orvelle-cli --help'.\n",
                     options.error.toLocal8Bit().constData());
        return 2;
    }

    ConsoleHost host(options.stamp, options.files, options.dryRun);
    if (!options.previewFile.isEmpty())
        return writePreview(options.stamp, options.files, options.previewFile,
                            host.errorReporter());
    BatchRun run(host);
    run.setDryRun(options.dryRun);
    run.setJobs(options.jobs);
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app,
                     [&run] { run.requestStop(); });
    const BatchResult result = run.start();
    if (result.stopped)
        std::fputs("Stopped.\n", stderr);
    return result.allStamped() ? 0 : 1;
}
