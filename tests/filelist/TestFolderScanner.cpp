/*
 * Drives FolderScanner, which takes single files and folder walks into one queue and fills a
 * VideoList in the order they were asked for. A file queued while nothing is walking is listed at
 * once; later requests wait behind a walk and are served when it ends. The tests follow
 * busyChanged, stop(), and destroying the scanner while a large walk is still handing over
 * batches. Each test gets a fresh temporary folder.
 */
#include "filelist/FolderScanner.h"
#include "filelist/VideoList.h"
#include "support/FileTree.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

class TestFolderScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void requestsAreServedInOrder();
    void onlyBusyRequestsHoldTheBusyPointer();
    void stopForgetsWhatWaits();
    void endsPromptlyWhenDestroyedMidWalk();

private:
    // Enough files in one folder to be read in several steps and handed over in batches.
    void makeLargeFolder(const QString& relative);
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestFolderScanner::init() {
    m_dir.reset(new QTemporaryDir);
}

void TestFolderScanner::makeLargeFolder(const QString& relative) {
    // 10000 files named f00000.mp4 to f09999.mp4; zero padding makes their text order the same as
    // their number order.
    for (int i = 0; i < 10000; ++i)
        test::touch(*m_dir,
                    QStringLiteral("%1/f%2.mp4").arg(relative).arg(i, 5, 10, QLatin1Char('0')));
}

void TestFolderScanner::requestsAreServedInOrder() {
    const QString a = test::touch(*m_dir, QStringLiteral("one/a.mp4"));
    const QString b = test::touch(*m_dir, QStringLiteral("one/inner/b.mp4"));
    test::touch(*m_dir, QStringLiteral("one/notes.txt"));
    const QString c = test::touch(*m_dir, QStringLiteral("two/c.mov"));
    test::touch(*m_dir, QStringLiteral("two/d.mkv"));
    VideoList list;
    FolderScanner scanner(list);
    scanner.queueFile(QStringLiteral("/first.mp4"));
    // Nothing walks yet: a file is listed at once.
    QCOMPARE(list.paths(), QStringList{QStringLiteral("/first.mp4")});
    // A folder starts a walk, so every request after it, whether file or folder, waits in the
    // queue.
    scanner.queueFolder(m_dir->filePath(QStringLiteral("one")), QStringLiteral("mp4"));
    // A queued file is not filtered by extension, so between.txt is listed too.
    scanner.queueFile(QStringLiteral("/between.txt"));
    scanner.queueFolder(m_dir->filePath(QStringLiteral("two")), QStringLiteral("*"),
                        FolderScanner::Filter::VideosOnly);
    scanner.queueFile(QStringLiteral("/last.avi"));
    // Still one entry right after queuing: the walk's files arrive later.
    QVERIFY(scanner.isScanning());
    QCOMPARE(list.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!scanner.isScanning(), 5000);
    // Requests are served in the order asked, and within the walk of one, a.mp4 comes before
    // inner/b.mp4. notes.txt fails the extension, and from two only c.mov is expected.
    QCOMPARE(list.paths(),
             (QStringList{QStringLiteral("/first.mp4"), a, b, QStringLiteral("/between.txt"), c,
                          QStringLiteral("/last.avi")}));
}

void TestFolderScanner::onlyBusyRequestsHoldTheBusyPointer() {
    test::touch(*m_dir, QStringLiteral("one/a.mp4"));
    VideoList list;
    FolderScanner scanner(list);
    QSignalSpy busy(&scanner, &FolderScanner::busyChanged);
    // A walk without Pointer::Busy emits no busyChanged.
    scanner.queueFolder(m_dir->path(), QStringLiteral("*"));
    QVERIFY(busy.isEmpty());
    scanner.queueFolder(m_dir->path(), QStringLiteral("*"), FolderScanner::Filter::AsAsked,
                        FolderScanner::Pointer::Busy);
    scanner.queueFolder(m_dir->path(), QStringLiteral("*"), FolderScanner::Filter::AsAsked,
                        FolderScanner::Pointer::Busy);
    // Two busy requests in a row emit true only once.
    QCOMPARE(busy.size(), 1);
    QCOMPARE(busy.first().first().toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(!scanner.isScanning(), 5000);
    // When the last request is served, false is emitted once.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.last().first().toBool(), false);
    // The same file three times over is listed once.
    QCOMPARE(list.count(), 1);
}

void TestFolderScanner::stopForgetsWhatWaits() {
    makeLargeFolder(QStringLiteral("big"));
    VideoList list;
    FolderScanner scanner(list);
    QSignalSpy busy(&scanner, &FolderScanner::busyChanged);
    // A busy walk of a large folder, with a file waiting behind it, is stopped before anything is
    // listed.
    scanner.queueFolder(m_dir->filePath(QStringLiteral("big")), QStringLiteral("mp4"),
                        FolderScanner::Filter::AsAsked, FolderScanner::Pointer::Busy);
    scanner.queueFile(QStringLiteral("/after.mp4"));
    scanner.stop();
    QVERIFY(!scanner.isScanning());
    // One true on queuing and one false from stop().
    QCOMPARE(busy.size(), 2);
    // Gives any batch of the dropped walk time to arrive; none does, and the waiting /after.mp4 is
    // dropped as well.
    QTest::qWait(200);
    QCOMPARE(list.count(), 0);
    // What is asked after the stop is served again.
    scanner.queueFile(QStringLiteral("/later.mp4"));
    QCOMPARE(list.paths(), QStringList{QStringLiteral("/later.mp4")});
}

void TestFolderScanner::endsPromptlyWhenDestroyedMidWalk() {
    // Three folders of 10000 files each, 30000 in all, under big.
    for (const char* folder : {"big/a", "big/b", "big/c"})
        makeLargeFolder(QString::fromLatin1(folder));
    VideoList list;
    auto scanner = std::make_unique<FolderScanner>(list);
    scanner->queueFolder(m_dir->filePath(QStringLiteral("big")), QStringLiteral("mp4"));
    // The first batch is listed; the walk waits with the next until the list takes it.
    QTRY_VERIFY_WITH_TIMEOUT(list.count() > 0, 5000);
    // Destroying the scanner must take less than two seconds.
    QDeadlineTimer deadline(2000);
    scanner.reset();
    QVERIFY(!deadline.hasExpired());
    // Fewer than all 30000 files listed shows that the walk was cut off rather than run to its
    // end.
    QVERIFY(list.count() < 30000);
}

QTEST_GUILESS_MAIN(TestFolderScanner)
#include "TestFolderScanner.moc"
