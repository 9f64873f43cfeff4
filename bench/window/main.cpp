// Start-up time of the main window, 100,000 AddEntry calls, one removal, every entry marked
// waiting as a run starts, the removal of half the list selected at once, and "Clear List" at
// that size, and peak memory. The list has its status column. Runs offscreen; the settings go
// to a temporary folder.
#include "PeakMemory.h"
#include "ShownWindow.h"
#include "filelist/VideoList.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <cstdio>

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
        window.videoList().AddEntry(QStringLiteral("/home/user/Videos/holiday/clip%1.mp4").arg(i));
    QCoreApplication::processEvents();
    const qint64 addMs = timer.elapsed();

    auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));
    list->setCurrentIndex(window.videoList().index(count / 2));
    timer.restart();
    QTest::keyClick(list, Qt::Key_Delete);
    QCoreApplication::processEvents();
    const qint64 removeMs = timer.elapsed();

    QList<quint64> keys;
    for (int i = 0; i < window.videoList().count(); ++i)
        keys.append(window.videoList().keyAt(i));
    timer.restart();
    window.videoList().markWaiting(keys);
    QCoreApplication::processEvents();
    const qint64 waitingMs = timer.elapsed();

    const int half = window.videoList().count() / 2;
    list->selectionModel()->select(
        QItemSelection(window.videoList().index(0), window.videoList().index(half - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    timer.restart();
    QTest::keyClick(list, Qt::Key_Delete);
    QCoreApplication::processEvents();
    const qint64 removeHalfMs = timer.elapsed();

    timer.restart();
    window.findChild<QPushButton*>(QStringLiteral("PushButton7"))->click();
    QCoreApplication::processEvents();
    const qint64 clearMs = timer.elapsed();

    std::printf("start-up to window shown: %lld ms (target under 500)\n"
                "AddEntry x %d: %lld ms (target under 1000)\n"
                "removal of one entry: %lld ms (target under 100)\n"
                "%d entries marked waiting: %lld ms (target under 100)\n"
                "removal of %d selected entries: %lld ms (target under 100)\n"
                "Clear List: %lld ms (target under 100)\n"
                "peak memory: %.1f MB (target under 150)\n",
                static_cast<long long>(startupMs), count, static_cast<long long>(addMs),
                static_cast<long long>(removeMs), int(keys.size()),
                static_cast<long long>(waitingMs), half, static_cast<long long>(removeHalfMs),
                static_cast<long long>(clearMs), peakMemoryKb() / 1024.0);
    return 0;
}
