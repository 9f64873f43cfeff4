#include "filelist/QueueStore.h"
#include "settings/SettingsStore.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"
#include "ui/queue/QueuePanel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

using namespace orvelle;

namespace {

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Displays help on commandline options."));

// The program's own command line: --help, --version and the files to queue.
void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Burns a text stamp into every video of a list with the installed FFmpeg."));
    // Not addHelpOption(): its --help-all would need Qt's own option handling, which only
    // the window's application object does.
    parser.addOption(kHelp);
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Videos to queue; a folder queues the videos of its tree."),
        QStringLiteral("[FILE...]"));
}

// --help and --version answer without the window system, so they work without a display.
// Qt's own options (-platform, -style, ...) are left to Qt.
void answerInformationOptions(int argc, char** argv) {
    QCommandLineParser parser;
    describeCommandLine(parser);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    parser.parse(arguments);
    const bool help = parser.isSet(kHelp);
    if (!help && !parser.isSet(QStringLiteral("version")))
        return;
    // The help names the program as started, which only an application object knows.
    const QCoreApplication information(argc, argv);
    if (help)
        parser.showHelp();
    parser.showVersion();
}

} // namespace

int main(int argc, char** argv) {
    QApplication::setApplicationName(MainWindow::kProductName);
    QApplication::setApplicationVersion(QStringLiteral(ORVELLE_VERSION));
    answerInformationOptions(argc, argv);
    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("orvelle"));
    SettingsStore settings;
    QtDialogs dialogs;
    MainWindow window(settings, dialogs);
    dialogs.setParent(&window);
    window.queue().keepQueueIn(queueFilePath());
    window.show();
    // Files given by a file manager's "Open with" are queued once the window shows; what is
    // left of the command line after Qt took its own options.
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.parse(QApplication::arguments());
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files] { window.queue().openWith(files); });
    return app.exec();
}
