// Stamps the files named on the command line with the real main window, beside their sources,
// with "Files at once" set to the first argument (0: Automatic), and prints the seconds from
// the click on "Start Stamping" to the end message, then the number of files at once the run
// used. Runs offscreen; the settings go to a temporary folder.
#include "ShownWindow.h"
#include "engine/BatchRun.h"
#include "filelist/VideoList.h"
#include "ui/queue/QueuePanel.h"
#include "ui/run/RunPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cstdio>
#include <cstdlib>

namespace {

// The end message is taken as read; it ends the measured run.
class RunDialogs : public BenchDialogs {
public:
    void message(const QString&, const QString& text, Icon) override { last = text; }
    bool messageWithAction(const QString&, const QString& text, const QString&) override {
        last = text;
        return false;
    }
    QString last;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_batch_bench FILES_AT_ONCE FILE...\n");
        return 2;
    }
    QTemporaryDir dir;
    orvelle::SettingsStore settings(dir.filePath(QStringLiteral("Kestrana.ini")));
    RunDialogs dialogs;
    orvelle::MainWindow window(settings, dialogs);
    window.show();
    QStringList files;
    for (int i = 2; i < argc; ++i)
        files.append(QString::fromLocal8Bit(argv[i]));
    window.queue().videoList().AddEntries(files);
    window.findChild<QRadioButton*>(QStringLiteral("Option9"))->click();
    window.findChild<QSpinBox*>(QStringLiteral("FilesAtOnce"))->setValue(std::atoi(argv[1]));

    int mostAtOnce = 0;
    QObject::connect(&window.queue().videoList(), &orvelle::VideoList::dataChanged, &window, [&] {
        mostAtOnce = std::max(mostAtOnce,
                              window.queue().videoList().countWith(orvelle::FileStatus::Stamping));
    });
    QObject::connect(&window.run().batchRun(), &orvelle::BatchRun::finished, &app,
                     &QApplication::quit);
    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton*>(QStringLiteral("PushButton2"))->click();
    app.exec();
    std::printf("%.3f %d\n", timer.elapsed() / 1000.0, mostAtOnce);
    return dialogs.last.startsWith(QStringLiteral("Done.\n%1 stamped, 0 failed.").arg(files.size()))
               ? 0
               : 1;
}
