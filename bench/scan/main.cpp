// Scans a generated tree into the video list, as "Add All Video(s) In Folder" does, and
// compares it with find(1) on the same tree. Also reports the longest pause of the event
// loop during the scan and the peak memory. Usage: scan_bench TREE
#include "PeakMemory.h"
#include "filelist/EventPump.h"
#include "filelist/FolderScan.h"
#include "filelist/VideoList.h"
#include "ui/VideoListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString tree = QString::fromLocal8Bit(argv[1]);

    QElapsedTimer findTimer;
    findTimer.start();
    QProcess find;
    find.start(QStringLiteral("find"), {tree, QStringLiteral("-type"), QStringLiteral("f"),
                                        QStringLiteral("-iname"), QStringLiteral("*.mp4")});
    find.waitForFinished(-1);
    const qint64 findMs = findTimer.elapsed();
    const int findCount = int(find.readAllStandardOutput().count('\n'));

    orvelle::VideoList list;
    orvelle::VideoListView view(
        list, [] { return true; }, QString());
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    // The gaps between ticks of a fast timer show how long the loop went without events.
    QElapsedTimer sinceTick;
    qint64 longestPause = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
    tick.start(5);
    sinceTick.start();

    QElapsedTimer scanTimer;
    scanTimer.start();
    orvelle::EventPump keepAlive;
    orvelle::ScanFolderForFiles(
        tree, QStringLiteral("mp4"), [&](const QStringList& batch) { list.AddEntries(batch); },
        [&] {
            keepAlive();
            return true;
        });
    QCoreApplication::processEvents();
    const qint64 scanMs = scanTimer.elapsed();
    longestPause = std::max(longestPause, sinceTick.elapsed());

    std::printf(
        "find: %d files in %lld ms\nscan into the list: %d files in %lld ms\n"
        "ratio: %.2f (target at most 3)\nlongest event-loop pause: %lld ms (target at most 100)\n"
        "peak memory: %.1f MB (target under 200)\n",
        findCount, static_cast<long long>(findMs), list.count(), static_cast<long long>(scanMs),
        findMs > 0 ? double(scanMs) / double(findMs) : 0.0, static_cast<long long>(longestPause),
        peakMemoryKb() / 1024.0);
    return 0;
}
