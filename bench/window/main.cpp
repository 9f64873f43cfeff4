// Start-up time of the main window, 100,000 AddEntry calls, one removal, every entry marked
// waiting as a run starts, the removal of half the list selected at once, and "Clear List" at
// that size, and peak memory. The list has its status column. Then the longest pause of the
// window's event loop while a run stamps 20 short clips. Runs offscreen; the settings go to a
// temporary folder.
#include "PeakMemory.h"
#include "ShownWindow.h"
#include "filelist/VideoList.h"
#include "ui/MainWindow.h"
#include "ui/queue/QueuePanel.h"
#include "ui/run/RunPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRunClips = 20;

// The window's dialogs, but the run's messages are taken as read: the end message ends the
// measured run.
class RunDialogs : public orvelle::QtDialogs {
public:
    std::function<void(const QString&)> onMessage;
    void message(const QString&, const QString& text, Icon) override { onMessage(text); }
    bool messageWithAction(const QString&, const QString& text, const QString&) override {
        onMessage(text);
        return false;
    }
};

struct RunPause {
    qint64 longestMs = -1;
    qint64 runMs = 0;
    QString message;
};

// Stamps `clips` copies of a one-second clip beside their sources while a timer ticks every
// 5 ms: the longest gap between ticks is the longest time the window could not answer.
RunPause longestPauseDuringARun(int clips) {
    RunPause result;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mp4"));
    QProcess encoder;
    encoder.start(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"),
                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=320x240:rate=25"), QStringLiteral("-frames:v"),
                   QStringLiteral("25"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                   source});
    if (!encoder.waitForFinished(60000) || encoder.exitCode() != 0)
        return result;
    QStringList paths;
    for (int i = 0; i < clips; ++i) {
        paths.append(dir.filePath(QStringLiteral("clip%1.mp4").arg(i)));
        QFile::copy(source, paths.last());
    }

    orvelle::SettingsStore settings(dir.filePath(QStringLiteral("Kestrana.ini")));
    RunDialogs dialogs;
    orvelle::MainWindow window(settings, dialogs);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return result;
    window.findChild<QRadioButton*>(QStringLiteral("Option9"))->click();
    window.queue().videoList().AddEntries(paths);
    QTest::qWait(500); // the preview of the first clip settles

    QEventLoop loop;
    dialogs.onMessage = [&](const QString& text) {
        result.message = text;
        loop.quit();
    };
    QElapsedTimer run;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { result.longestMs = std::max(result.longestMs, sinceTick.restart()); });
    QTimer::singleShot(0, &window, [&] {
        run.start();
        sinceTick.start();
        tick.start(5);
        window.run().startStampingClicked();
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    result.longestMs = std::max(result.longestMs, sinceTick.elapsed());
    result.runMs = run.elapsed();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer startup;
    startup.start();
    QApplication app(argc, argv);
    ShownWindow fixture;
    if (!fixture.show())
        return 1;
    orvelle::MainWindow& window = fixture.window;
    const qint64 startupMs = startup.elapsed();

    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        window.queue().videoList().AddEntry(
            QStringLiteral("/home/user/Videos/holiday/clip%1.mp4").arg(i));
    QCoreApplication::processEvents();
    const qint64 addMs = timer.elapsed();

    auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));
    list->setCurrentIndex(window.queue().videoList().index(count / 2));
    timer.restart();
    QTest::keyClick(list, Qt::Key_Delete);
    QCoreApplication::processEvents();
    const qint64 removeMs = timer.elapsed();

    QList<quint64> keys;
    for (int i = 0; i < window.queue().videoList().count(); ++i)
        keys.append(window.queue().videoList().keyAt(i));
    timer.restart();
    window.queue().videoList().markWaiting(keys);
    QCoreApplication::processEvents();
    const qint64 waitingMs = timer.elapsed();

    const int half = window.queue().videoList().count() / 2;
    list->selectionModel()->select(QItemSelection(window.queue().videoList().index(0),
                                                  window.queue().videoList().index(half - 1)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    timer.restart();
    QTest::keyClick(list, Qt::Key_Delete);
    QCoreApplication::processEvents();
    const qint64 removeHalfMs = timer.elapsed();

    timer.restart();
    window.findChild<QPushButton*>(QStringLiteral("PushButton7"))->click();
    QCoreApplication::processEvents();
    const qint64 clearMs = timer.elapsed();
    RunPause pause = longestPauseDuringARun(kRunClips);

    std::printf("start-up to window shown: %lld ms (target under 500)\n"
                "AddEntry x %d: %lld ms (target under 1000)\n"
                "removal of one entry: %lld ms (target under 100)\n"
                "%d entries marked waiting: %lld ms (target under 100)\n"
                "removal of %d selected entries: %lld ms (target under 100)\n"
                "Clear List: %lld ms (target under 100)\n"
                "peak memory: %.1f MB (target under 150)\n"
                "longest event-loop pause during a run of %d clips: %lld ms (target under 50)"
                " (run %lld ms, ended with \"%s\")\n",
                static_cast<long long>(startupMs), count, static_cast<long long>(addMs),
                static_cast<long long>(removeMs), int(keys.size()),
                static_cast<long long>(waitingMs), half, static_cast<long long>(removeHalfMs),
                static_cast<long long>(clearMs), peakMemoryKb() / 1024.0, kRunClips,
                static_cast<long long>(pause.longestMs), static_cast<long long>(pause.runMs),
                qPrintable(pause.message.replace(QLatin1Char('\n'), QLatin1Char(' '))));
    return 0;
}
