// Start-up of the main window taking up a kept list of 100,000 entries (a third stamped,
// some failed with their encoder's messages), what one whole write of that list costs the
// window's thread and the worker's,
// the first file added after it (every entry's file is looked up once then), and peak
// memory. Runs offscreen; the settings and the list go to a temporary folder.
#include "PeakMemory.h"
#include "ShownWindow.h"
#include "filelist/QueueKeeper.h"
#include "filelist/QueueStore.h"
#include "filelist/VideoList.h"
#include "ui/MainWindow.h"
#include "ui/queue/QueuePanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QList<orvelle::QueuedEntry> keptList(int count) {
    const QByteArray messages =
        QByteArray("Invalid data found when processing input\n").repeated(50);
    QList<orvelle::QueuedEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        orvelle::QueuedEntry entry;
        entry.path = QStringLiteral("/home/user/Videos/holiday/clip_%1.mp4").arg(i);
        if (i % 3 == 0) {
            entry.status = orvelle::FileStatus::Stamped;
            entry.output = QStringLiteral("/home/user/Desktop/clip_%1.mp4").arg(i);
        } else if (i % 100 == 1) {
            entry.status = orvelle::FileStatus::Failed;
            entry.reason = QStringLiteral("the encoder ended with code 1");
            entry.encoderMessages = messages;
        }
        entries.append(entry);
    }
    entries[count / 2].status = orvelle::FileStatus::Stamping;
    return entries;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("queue"));
    if (!orvelle::writeQueue(file, keptList(count)))
        return 1;

    QElapsedTimer startup;
    startup.start();
    QApplication app(argc, argv);
    ShownWindow fixture;
    orvelle::MainWindow& window = fixture.window;
    window.queue().keepQueueIn(file);
    if (!fixture.show())
        return 1;
    QCoreApplication::processEvents();
    const qint64 startupMs = startup.elapsed();
    orvelle::VideoList& list = window.queue().videoList();
    if (list.count() != count)
        return 1;

    // A write: the list copied on the window's thread, then written whole on a worker.
    list.setStatus(list.keyAt(1), orvelle::FileStatus::Stamped, QStringLiteral("/o/clip_1.mp4"));
    window.queue().queueKeeper()->flush();
    QElapsedTimer timer;
    timer.start();
    const QList<orvelle::QueuedEntry> copy = list.entries();
    const qint64 copyMs = timer.restart();
    orvelle::writeQueue(file, copy);
    const qint64 writeMs = timer.elapsed();

    timer.restart();
    list.AddEntry(QStringLiteral("/home/user/Videos/holiday/one more.mp4"));
    const qint64 addMs = timer.elapsed();

    std::printf("start-up to window shown with %d entries taken up: %lld ms (target under 1000)\n"
                "the list copied for a write, on the window's thread: %lld ms (target under 50)\n"
                "one whole write of the list (%.1f MB), on a worker thread: %lld ms (target "
                "under 500, the time between two writes)\n"
                "first file added after it, each entry's file looked up: %lld ms (target under "
                "500)\n"
                "peak memory: %.1f MB (target under 200)\n",
                count, static_cast<long long>(startupMs), static_cast<long long>(copyMs),
                QFileInfo(file).size() / 1048576.0, static_cast<long long>(writeMs),
                static_cast<long long>(addMs), peakMemoryKb() / 1024.0);
    return 0;
}
