/*
 * Tests WaitNotice, which after its delay replaces a progress bar's caption with a counting
 * "Please wait.. N" notice and restores the caption when the wait ends. It also tests
 * creepingBarValue, which decides where the bar moves during long waits. RecordingProgress
 * captures every caption and value set, so the tests check the whole sequence.
 */
#include "platform/WaitNotice.h"
#include "support/RecordingProgress.h"

#include <QTest>

using namespace orvelle;
using namespace std::chrono_literals;

class TestWaitNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionCountsAndIsRestored_data();
    void captionCountsAndIsRestored();
    void creepingValues_data();
    void creepingValues();
    void quickWaitLeavesCaptionAlone();
};

void TestWaitNotice::captionCountsAndIsRestored_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firstNotice");
    QTest::addColumn<QString>("restored");
    QTest::newRow("with caption") << "Processing: a.mp4"
                                  << "Processing: a.mp4, Please wait.. 0"
                                  << "Processing: a.mp4";
    // With an empty caption the notice has no prefix, and end restores "Progress Bar", which is
    // RecordingProgress's own starting caption.
    QTest::newRow("empty caption") << ""
                                   << "Please wait.. 0"
                                   << "Progress Bar";
}

void TestWaitNotice::captionCountsAndIsRestored() {
    QFETCH(QString, caption);
    // A 1 ms delay makes the notice appear almost at once.
    WaitNotice notice(1ms);
    test::RecordingProgress bar;
    notice.begin({&bar, caption, 25, 4});
    // Until the counter has shown at least three steps.
    QTRY_VERIFY_WITH_TIMEOUT(bar.captions.size() >= 3, 10000);
    notice.end();
    QVERIFY(!notice.isWaiting());
    QTEST(bar.captions.first(), "firstNotice");
    const QString prefix = caption.isEmpty() ? QString() : caption + QStringLiteral(", ");
    // Every caption but the last is a notice, and its counter rises by one from 0. The last
    // caption is the restored one.
    for (int i = 0; i + 1 < bar.captions.size(); ++i)
        QCOMPARE(bar.captions[i], prefix + QStringLiteral("Please wait.. ") + QString::number(i));
    QTEST(bar.captions.last(), "restored");
    QTEST(bar.caption(), "restored");
    // The first value written to the bar is the start value given to begin.
    QCOMPARE(bar.values.value(0), 25);
}

void TestWaitNotice::creepingValues_data() {
    QTest::addColumn<int>("pollsPastNotice");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("expected"); // -1: the bar does not move on this poll
    // The rows trace the creep. With four files from 75, the bar gains 2 every 150 polls (150
    // gives 77, 300 gives 79) and stops at 98. Without a count it gains 6 per 150 from 40 and
    // stops at 94. At 149 polls no value is returned.
    QTest::newRow("third of four at notice") << 0 << 75 << 4 << 75;
    QTest::newRow("third of four, 150") << 150 << 75 << 4 << 77;
    QTest::newRow("third of four, 300") << 300 << 75 << 4 << 79;
    QTest::newRow("third of four held at limit") << 150 * 40 << 75 << 4 << 98;
    QTest::newRow("between creeps") << 149 << 75 << 4 << -1;
    QTest::newRow("single file never passes 100") << 150 << 100 << 1 << 100;
    QTest::newRow("twenty files do not creep") << 1500 << 50 << 20 << 50;
    QTest::newRow("without file count") << 150 << 40 << 0 << 46;
    QTest::newRow("without file count, limit") << 150 * 30 << 40 << 0 << 94;
}

void TestWaitNotice::creepingValues() {
    QFETCH(int, pollsPastNotice);
    QFETCH(int, start);
    QFETCH(int, files);
    QFETCH(int, expected);
    const auto value = creepingBarValue(pollsPastNotice, start,
                                        files > 0 ? std::optional<int>(files) : std::nullopt);
    QCOMPARE(value.value_or(-1), expected);
}

void TestWaitNotice::quickWaitLeavesCaptionAlone() {
    // A one-hour delay means the notice never shows during the 20 ms wait.
    WaitNotice notice(1h);
    test::RecordingProgress bar;
    bar.setCaption(QStringLiteral("Processing: a.mp4"));
    // Drops the test's own caption entry so only what the notice sets is seen.
    bar.captions.clear();
    notice.begin({&bar, QStringLiteral("Processing: a.mp4"), 50, 2});
    QTest::qWait(20);
    notice.end();
    // A quick wait sets the given caption once and writes no value.
    QCOMPARE(bar.captions, QStringList{QStringLiteral("Processing: a.mp4")});
    QVERIFY(bar.values.isEmpty());
}

QTEST_GUILESS_MAIN(TestWaitNotice)
#include "TestWaitNotice.moc"
