#include "settings/SettingsStore.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QCommandLineParser>

using namespace orvelle;

namespace {

// --help and --version answer without the window system, so they work without a display.
// Anything else on the command line is left to Qt (-platform, -style, ...).
void answerInformationOptions(int argc, char** argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Burns a text stamp into every video of a list with the installed FFmpeg."));
    // Not addHelpOption(): its --help-all would need Qt's own option handling, which only
    // the window's application object does.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    parser.parse(arguments);
    if (!parser.isSet(help) && !parser.isSet(version))
        return;
    // The help names the program as started, which only an application object knows.
    const QCoreApplication information(argc, argv);
    if (parser.isSet(help))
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
    window.show();
    return app.exec();
}
