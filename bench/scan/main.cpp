// Scans a generated tree into the video list, as "Add All Video(s) In Folder" does, and
// compares it with find(1) on the same tree, in alternating rounds. Also reports the longest
// pause of the event loop during each scan and the peak memory. Usage: scan_bench TREE
#include "PeakMemory.h"
#include "filelist/FolderScanner.h"
#include "filelist/VideoList.h"
#include "ui/VideoListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

struct Round {
    qint64 findMs = 0;
    qint64 scanMs = 0;
    qint64 longestPause = 0;
    int findCount = 0;
    int listCount = 0;
};

qint64 findTime(const QString& tree, int& count) {
    QElapsedTimer timer;
    timer.start();
    QProcess find;
    find.start(QStringLiteral("find"), {tree, QStringLiteral("-type"), QStringLiteral("f"),
                                        QStringLiteral("-iname"), QStringLiteral("*.mp4")});
    find.waitForFinished(-1);
    const qint64 elapsed = timer.elapsed();
    count = int(find.readAllStandardOutput().count('\n'));
    return elapsed;
}

// Scans into an empty list shown in a window, as the button does.
qint64 scanTime(const QString& tree, orvelle::VideoList& list, qint64& longestPause) {
    list.clear();
    // The gaps between ticks of a fast timer show how long the loop went without events.
    QElapsedTimer sinceTick;
    longestPause = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
    tick.start(5);
    sinceTick.start();

    QElapsedTimer timer;
    timer.start();
    orvelle::FolderScanner scanner(list);
    scanner.queueFolder(tree, QStringLiteral("mp4"));
    while (scanner.isScanning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    longestPause = std::max(longestPause, sinceTick.elapsed());
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString tree = QString::fromLocal8Bit(argv[1]);

    orvelle::VideoList list;
    orvelle::VideoListView view(
        list, [] { return true; }, QString());
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    // find and the scan take turns, so neither gains from a warmer cache or a quieter
    // machine; the ratio is taken per round.
    std::vector<double> ratios;
    std::vector<double> findTimes;
    std::vector<double> scanTimes;
    Round last;
    qint64 longestPause = 0;
    for (int round = 0; round < kRounds; ++round) {
        last.findMs = findTime(tree, last.findCount);
        last.scanMs = scanTime(tree, list, last.longestPause);
        last.listCount = list.count();
        longestPause = std::max(longestPause, last.longestPause);
        findTimes.push_back(double(last.findMs));
        scanTimes.push_back(double(last.scanMs));
        ratios.push_back(double(last.scanMs) / double(std::max<qint64>(1, last.findMs)));
        std::printf("round %d: find %lld ms, scan into the list %lld ms, ratio %.2f, longest "
                    "event-loop pause %lld ms\n",
                    round + 1, static_cast<long long>(last.findMs),
                    static_cast<long long>(last.scanMs), ratios.back(),
                    static_cast<long long>(last.longestPause));
    }
    std::printf("find: %d files, min %.0f ms, median %.0f ms\n"
                "scan into the list: %d files, min %.0f ms, median %.0f ms\n"
                "ratio: min %.2f, median %.2f (target at most 2)\n"
                "longest event-loop pause: %lld ms (target at most 100)\n"
                "peak memory: %.1f MB (target under 200)\n",
                last.findCount, *std::min_element(findTimes.begin(), findTimes.end()),
                median(findTimes), last.listCount,
                *std::min_element(scanTimes.begin(), scanTimes.end()), median(scanTimes),
                *std::min_element(ratios.begin(), ratios.end()), median(ratios),
                static_cast<long long>(longestPause), peakMemoryKb() / 1024.0);
    return 0;
}
