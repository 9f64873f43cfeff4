#include "BatchRun.h"
#include "CliOptions.h"
#include "ConsoleHost.h"
#include "StopSignals.h"

#include <QCoreApplication>

#include <cstdio>

using namespace orvelle;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    StampOptions defaults;
    defaults.SaveToFolder = false;
    defaults.StampText = QStringLiteral("Your text goes here");
    const CliOptions options = ParseCliArguments(app.arguments().mid(1), defaults);
    if (options.help) {
        std::fputs(cliUsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "orvelle-cli: %s\nTry 'orvelle-cli --help'.\n",
                     options.error.toLocal8Bit().constData());
        return 2;
    }

    ConsoleHost host(options.stamp, options.files, options.dryRun);
    BatchRun run(host);
    run.setDryRun(options.dryRun);
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app,
                     [&run] { run.requestStop(); });
    const BatchResult result = run.start();
    if (result.stopped)
        std::fputs("Stopped.\n", stderr);
    return result.allStamped() ? 0 : 1;
}
