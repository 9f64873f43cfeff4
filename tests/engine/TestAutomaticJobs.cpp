/*
 * Table-driven check of automaticJobs, which picks how many encodes to run at once from the core
 * count, the number of files and their average size. The rows expect 1 for one core, one file, no
 * files or an unknown (zero) core count. They expect no more jobs than files, a cap of 8 with 64
 * cores, and 2 when the average source is 6000 MB.
 */
#include "engine/AutomaticJobs.h"

#include <QTest>

using namespace orvelle;

class TestAutomaticJobs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jobs_data();
    void jobs();
};

void TestAutomaticJobs::jobs_data() {
    // One mebibyte, so 10 * MB is 10,485,760 bytes and 6000 * MB is about 6.3e9, which needs
    // qint64.
    constexpr qint64 MB = qint64(1) << 20;
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("files");
    QTest::addColumn<qint64>("averageBytes");
    QTest::addColumn<int>("expected");
    QTest::newRow("one core") << 1 << 50 << 10 * MB << 1;
    QTest::newRow("one file") << 8 << 1 << 10 * MB << 1;
    QTest::newRow("no file") << 8 << 0 << qint64(0) << 1;
    QTest::newRow("two cores") << 2 << 50 << 10 * MB << 2;
    // Sixteen cores but three files: the job count follows the files.
    QTest::newRow("fewer files than cores") << 16 << 3 << 10 * MB << 3;
    QTest::newRow("many cores") << 64 << 500 << 10 * MB << 8;
    // Same cores as the many-core case would allow, but sources this large bring the count down to
    // 2.
    QTest::newRow("large sources") << 16 << 20 << 6000 * MB << 2;
    QTest::newRow("large sources, two cores") << 2 << 20 << 6000 * MB << 2;
    QTest::newRow("a core count that cannot be told") << 0 << 20 << 10 * MB << 1;
}

void TestAutomaticJobs::jobs() {
    QFETCH(int, cores);
    QFETCH(int, files);
    QFETCH(qint64, averageBytes);
    // QTEST compares the result with the row's "expected" column.
    QTEST(automaticJobs(cores, files, averageBytes), "expected");
}

QTEST_GUILESS_MAIN(TestAutomaticJobs)
#include "TestAutomaticJobs.moc"
