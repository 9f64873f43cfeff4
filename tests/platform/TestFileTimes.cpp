/*
 * Tests reading a file's created, modified and accessed times as QDateTime values. Each case
 * writes a small file in the shared temporary folder, sets its times through Qt or utimensat, and
 * compares what the helpers read back. The zone is fixed in initTestCase, before any case runs, so
 * local times are read under a known zone with daylight saving.
 */
#include "platform/FileTimes.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

using namespace orvelle;

class TestFileTimes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void timesAsSet_data();
    void timesAsSet();
    void createdIsTheBirthTime();
    void timesAtTheEdges_data();
    void timesAtTheEdges();
    void missingFile();

private:
    QString makeFile(const QString& name);
    QTemporaryDir m_dir;
};

void TestFileTimes::initTestCase() {
    // A zone with daylight saving, so that summer and winter files both show their own
    // local time whatever today's offset is.
    qputenv("TZ", "America/New_York");
    // tzset makes the C library take up the new TZ value now rather than at some later call.
    tzset();
}

// Opening WriteOnly truncates, so a file of the same name left by an earlier row is replaced by
// five fresh bytes.
QString TestFileTimes::makeFile(const QString& name) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("frame");
    return path;
}

void TestFileTimes::timesAsSet_data() {
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QDateTime>("accessed");
    QTest::newRow("summer") << QDateTime(QDate(2021, 8, 31), QTime(14, 5, 33))
                            << QDateTime(QDate(2021, 7, 1), QTime(9, 0, 1));
    QTest::newRow("winter") << QDateTime(QDate(2021, 1, 15), QTime(23, 59, 59))
                            << QDateTime(QDate(2020, 12, 24), QTime(0, 0, 0));
    QTest::newRow("midnight") << QDateTime(QDate(2022, 3, 1), QTime(0, 0, 0))
                              << QDateTime(QDate(2022, 3, 1), QTime(0, 0, 0));
}

void TestFileTimes::timesAsSet() {
    QFETCH(QDateTime, modified);
    QFETCH(QDateTime, accessed);
    const QString path = makeFile(QStringLiteral("clip.mp4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // A fraction of a second is dropped: the texts carry whole seconds.
    QVERIFY(file.setFileTime(modified.addMSecs(700), QFileDevice::FileModificationTime));
    // The access time has no fraction and must come back exactly as set.
    QVERIFY(file.setFileTime(accessed, QFileDevice::FileAccessTime));
    file.close();
    QCOMPARE(GetFileDateModified(path).value(), modified);
    QCOMPARE(GetFileDateAccessed(path).value(), accessed);
}

void TestFileTimes::createdIsTheBirthTime() {
    // The two-second margin lets a birth time that sits slightly behind the clock still pass.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QString path = makeFile(QStringLiteral("new.mp4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The modified time is set far in the past, so it cannot be mistaken for a birth time of just
    // now.
    QVERIFY(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0)),
                             QFileDevice::FileModificationTime));
    file.close();
    const QDateTime created = GetFileDateCreated(path).value();
    if (!QFileInfo(path).birthTime().isValid()) {
        // Without a birth time, the created date is the modified time set above.
        QCOMPARE(created, QDateTime(QDate(2001, 1, 1), QTime(12, 0)));
        QSKIP("this file system keeps no birth time; the modified time stands in");
    }
    QVERIFY(created >= before);
    QVERIFY(created <= QDateTime::currentDateTime());
}

void TestFileTimes::missingFile() {
    const QString missing = m_dir.filePath(QStringLiteral("gone.mp4"));
    QVERIFY(!GetFileDateCreated(missing));
    QVERIFY(!GetFileDateModified(missing));
    QVERIFY(!GetFileDateAccessed(missing));
    // An empty path gives no time either.
    QVERIFY(!GetFileDateModified(QString()));
}

QTEST_GUILESS_MAIN(TestFileTimes)
void TestFileTimes::timesAtTheEdges_data() {
    QTest::addColumn<qint64>("seconds");
    // The epoch itself, the first second past a signed 32-bit count, and a far future.
    QTest::newRow("1970-01-01T00:00:00Z") << qint64(0);
    QTest::newRow("2038-01-19T03:14:08Z") << qint64(2147483648);
    QTest::newRow("2200-01-01T00:00:00Z") << qint64(7258118400);
}

void TestFileTimes::timesAtTheEdges() {
    QFETCH(qint64, seconds);
    const QString path = makeFile(QStringLiteral("edge.mp4"));
    // times[0] is the access time and times[1] the modified time, both set to whole seconds with
    // zero nanoseconds; flag 0 follows symbolic links.
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    const QDateTime expected = QDateTime::fromSecsSinceEpoch(seconds);
    const std::optional<QDateTime> modified = GetFileDateModified(path);
    QVERIFY(modified);
    // 2147483648 s would wrap to a negative count if held in 32 bits, so the seconds are compared
    // directly as well as the instants.
    QCOMPARE(modified->toSecsSinceEpoch(), seconds);
    QCOMPARE(*modified, expected);
    QCOMPARE(GetFileDateAccessed(path)->toSecsSinceEpoch(), seconds);
    // The running clocks' fallback reads the same time, to the millisecond.
    QCOMPARE(preciseFileTimes(path)->modified.toMSecsSinceEpoch(), seconds * 1000);
}

#include "TestFileTimes.moc"
