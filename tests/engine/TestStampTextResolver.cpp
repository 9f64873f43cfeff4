/*
 * Checks how StampCombo turns a stamp kind number into the text shown for it. Clock kinds read a
 * fixed now; file-name and file-time kinds read a clip whose times initTestCase sets; running
 * kinds read a clip's modification time less its length. With no file, a gone file or a kind
 * outside the list, the result is placeholder text. A RecordingErrorReporter passed to every call
 * collects what StampCombo reports, so each test also checks whether a failure was reported. The
 * time zone and the clip are fixed once before any row runs, and every expected string assumes the
 * US English locale unless another one is passed.
 */
#include "engine/LocaleFormats.h"
#include "engine/StampTextResolver.h"
#include "support/EncoderFixtures.h"
#include "support/RecordingErrorReporter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace orvelle;

class TestStampTextResolver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void kinds_data();
    void kinds();
    void emptyListKeepsPlaceholder_data();
    void emptyListKeepsPlaceholder();
    void missingFileIsReported();
    void ownText();
    void kindOutOfRangeChangesNothing();
    void midnightHasATime();
    void theEpochIsATime();
    void localeWithSpacesInDates();
    void runningKindsShowTheFirstFrame_data();
    void runningKindsShowTheFirstFrame();
    void runningKindWithoutARecordingTimeIsReported();

private:
    // Holds the clips made by the tests; the directory and its files go away with the test object.
    QTemporaryDir m_dir;
    QString m_clip;
    // The clock the clock kinds read in place of the real time: 09:07:05 becomes "9:07:05 AM" in
    // the US locale, and the date becomes "2/29/2024".
    const QDateTime m_now{QDate(2024, 2, 29), QTime(9, 7, 5)};
    const QLocale m_us{QLocale::English, QLocale::UnitedStates};
};

void TestStampTextResolver::initTestCase() {
    // Fixes the zone for local time so file times set below read back the same on any machine;
    // theEpochIsATime relies on Berlin being one hour ahead of UTC at the epoch. tzset makes the C
    // library take up the new TZ at once.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The name has two dots, so the name-without-extension kind must strip only the last suffix:
    // holiday.final.mp4 gives holiday.final.
    m_clip = m_dir.filePath(QStringLiteral("holiday.final.mp4"));
    QFile file(m_clip);
    // An empty file is enough: the name and file-time kinds read only the path and its times.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2021, 8, 31), QTime(14, 5, 33)),
                             QFileDevice::FileModificationTime));
    // The access time differs from the modification time, so a kind that read the wrong one fails
    // its row.
    QVERIFY(file.setFileTime(QDateTime(QDate(2021, 12, 3), QTime(8, 0, 9)),
                             QFileDevice::FileAccessTime));
}

// Clock kinds show AM/PM. The file-time kinds show the hour on a 12-hour clock without AM/PM
// (14:05:33 gives 2:05:33). Their combined kinds put the time before the date, the reverse of the
// clock kind.
void TestStampTextResolver::kinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("time") << 1 << "9:07:05 AM";
    QTest::newRow("date") << 2 << "2/29/2024";
    QTest::newRow("time and date") << 3 << "2/29/2024 9:07:05 AM";
    QTest::newRow("file name") << 4 << "holiday.final.mp4";
    QTest::newRow("file name without extension") << 5 << "holiday.final";
    QTest::newRow("date modified") << 8 << "8/31/2021";
    QTest::newRow("date accessed") << 9 << "12/3/2021";
    QTest::newRow("time modified") << 11 << "2:05:33";
    QTest::newRow("time accessed") << 12 << "8:00:09";
    QTest::newRow("date and time modified") << 14 << "2:05:33 8/31/2021";
    QTest::newRow("date and time accessed") << 15 << "8:00:09 12/3/2021";
}

void TestStampTextResolver::kinds() {
    QFETCH(int, kind);
    test::RecordingErrorReporter reporter;
    // The own text "mine" is passed to every row and must not leak into any of these kinds.
    QTEST(StampCombo(kind, false, QStringLiteral("mine"), false, m_clip, reporter, m_now, m_us),
          "expected");
    QVERIFY(reporter.reports.isEmpty());
    // Kind 6 gives the full path exactly as passed, here with no own text at all.
    QCOMPARE(StampCombo(6, false, {}, false, m_clip, reporter, m_now, m_us), m_clip);
}

void TestStampTextResolver::emptyListKeepsPlaceholder_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    // The name and full-path kinds share one placeholder label.
    QTest::newRow("file name") << 4 << "Filename";
    QTest::newRow("full path") << 6 << "Filename";
    QTest::newRow("date created") << 7 << "Date Created";
    QTest::newRow("time accessed") << 12 << "Time Accessed";
    QTest::newRow("date and time accessed") << 15 << "Date and Time Accessed";
    QTest::newRow("running time") << 16 << "Running time from recording start";
    QTest::newRow("running date and time") << 17 << "Running date and time from recording start";
    QTest::newRow("elapsed time") << 18 << "Elapsed time";
}

void TestStampTextResolver::emptyListKeepsPlaceholder() {
    QFETCH(int, kind);
    test::RecordingErrorReporter reporter;
    // std::nullopt means no file is selected: each file-bound kind gives its label, and that is
    // not a failure, so nothing is reported.
    QTEST(
        StampCombo(kind, false, QStringLiteral("mine"), true, std::nullopt, reporter, m_now, m_us),
        "expected");
    QVERIFY(reporter.reports.isEmpty());
}

void TestStampTextResolver::missingFileIsReported() {
    test::RecordingErrorReporter reporter;
    const QString gone = m_dir.filePath(QStringLiteral("gone.mp4"));
    // Kind 10 needs the file's creation time; with the file gone the result falls back to the
    // kind's label and exactly one report is made.
    QCOMPARE(StampCombo(10, false, {}, false, gone, reporter, m_now, m_us),
             QStringLiteral("Time Created"));
    QCOMPARE(reporter.reports.size(), 1);
    // The location text is compared verbatim, including its trailing space.
    QCOMPARE(reporter.reports[0].location,
             QStringLiteral("in Vantrel2021/08/31.Form1.StampCombo "));
    QVERIFY(reporter.reports[0].line > 0);
}

void TestStampTextResolver::ownText() {
    test::RecordingErrorReporter reporter;
    // The clock and locale are left out, so their default arguments apply. Kind 0 gives the sample
    // text when the fourth argument is true and the own text when it is false.
    QCOMPARE(StampCombo(0, false, QStringLiteral("mine"), true, m_clip, reporter),
             QStringLiteral("Your text goes here"));
    QCOMPARE(StampCombo(0, false, QStringLiteral("mine"), false, m_clip, reporter),
             QStringLiteral("mine"));
}

void TestStampTextResolver::kindOutOfRangeChangesNothing() {
    test::RecordingErrorReporter reporter;
    // Kinds below 0 or past the list leave the own text as it is, whatever the fourth argument.
    QCOMPARE(StampCombo(-1, false, QStringLiteral("mine"), true, m_clip, reporter),
             QStringLiteral("mine"));
    QCOMPARE(StampCombo(20, false, QStringLiteral("mine"), true, m_clip, reporter),
             QStringLiteral("mine"));
    // A pattern stays in the box as typed; the preview and the run draw it resolved.
    QCOMPARE(StampCombo(19, false, QStringLiteral("{stem}"), true, m_clip, reporter),
             QStringLiteral("{stem}"));
}

void TestStampTextResolver::theEpochIsATime() {
    // Modified at exactly 1970-01-01T00:00:00Z: one in the morning in Berlin, no failure.
    const QString path = m_dir.filePath(QStringLiteral("epoch.mp4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                             QFileDevice::FileModificationTime));
    file.close();
    test::RecordingErrorReporter reporter;
    // A raw time of zero seconds must still count as a real time, giving an hour and a date rather
    // than a failure.
    QCOMPARE(StampCombo(14, false, {}, false, path, reporter, m_now, m_us),
             QStringLiteral("1:00:00 1/1/1970"));
    QVERIFY(reporter.reports.isEmpty());
}

void TestStampTextResolver::midnightHasATime() {
    const QString path = m_dir.filePath(QStringLiteral("midnight.mp4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2021, 8, 31), QTime(0, 0)),
                             QFileDevice::FileModificationTime));
    file.close();
    test::RecordingErrorReporter reporter;
    // Hour zero shows as 12 on the 12-hour clock, not as 0 or an empty time.
    QCOMPARE(StampCombo(11, false, {}, false, path, reporter, m_now, m_us),
             QStringLiteral("12:00:00"));
    QCOMPARE(StampCombo(14, false, {}, false, path, reporter, m_now, m_us),
             QStringLiteral("12:00:00 8/31/2021"));
    QVERIFY(reporter.reports.isEmpty());
    // The general date of the clock kind keeps the date alone at midnight.
    QCOMPARE(generalDateText(QDateTime(QDate(2021, 8, 31), QTime(0, 0)), m_us),
             QStringLiteral("8/31/2021"));
}

void TestStampTextResolver::localeWithSpacesInDates() {
    // Hungarian writes dates with spaces ("2021. 08. 31."): the date word is still whole.
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    test::RecordingErrorReporter reporter;
    const QString date = StampCombo(8, false, {}, false, m_clip, reporter, m_now, hungarian);
    // The exact form is taken from shortDateText for that locale. The checks that follow make sure
    // the year and the day survive whole.
    QCOMPARE(date, shortDateText(QDate(2021, 8, 31), hungarian));
    QVERIFY2(date.contains(QStringLiteral("2021")) && date.contains(QStringLiteral("31")),
             qPrintable(date));
    const QString time = StampCombo(11, false, {}, false, m_clip, reporter, m_now, hungarian);
    // In a 24-hour locale the same modified time keeps 14 as its hour.
    QCOMPARE(time, QStringLiteral("14:05:33"));
}

void TestStampTextResolver::runningKindsShowTheFirstFrame_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("milliseconds");
    QTest::addColumn<QString>("expected");
    // Recording start is the modification time less the clip's length: 14:05:34.250 less 1 s is
    // 14:05:33.250. Without milliseconds the .250 is dropped. The running kinds keep AM/PM, and
    // the elapsed kind reads zero on the first frame.
    QTest::newRow("running time") << 16 << false << "2:05:33 PM";
    QTest::newRow("running time, milliseconds") << 16 << true << "2:05:33.250 PM";
    QTest::newRow("running date and time") << 17 << false << "8/31/2021 2:05:33 PM";
    QTest::newRow("elapsed time") << 18 << false << "00:00:00";
    QTest::newRow("elapsed time, milliseconds") << 18 << true << "00:00:00.000";
}

void TestStampTextResolver::runningKindsShowTheFirstFrame() {
    QFETCH(int, kind);
    QFETCH(bool, milliseconds);
    // One second of video, written until 14:05:34.250: recorded from 14:05:33.250.
    const QString path = m_dir.filePath(QStringLiteral("camera.y4m"));
    // The clip is made once and reused by later rows; its modification time is set again below, so
    // every row starts from the same recording end.
    if (!QFile::exists(path))
        test::makeClip(path, QStringLiteral("testsrc"), 25, QSize(64, 48));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2021, 8, 31), QTime(14, 5, 34, 250)),
                             QFileDevice::FileModificationTime));
    test::RecordingErrorReporter reporter;
    QTEST(StampCombo(kind, milliseconds, QStringLiteral("mine"), true, path, reporter, m_now, m_us),
          "expected");
    QVERIFY(reporter.reports.isEmpty());
}

void TestStampTextResolver::runningKindWithoutARecordingTimeIsReported() {
    test::RecordingErrorReporter reporter;
    const QString gone = m_dir.filePath(QStringLiteral("gone.mp4"));
    // The running kind needs the file's length and time; with the file gone it gives the kind's
    // label and makes one report.
    QCOMPARE(StampCombo(17, false, {}, false, gone, reporter, m_now, m_us),
             QStringLiteral("Running date and time from recording start"));
    QCOMPARE(reporter.reports.size(), 1);
}

QTEST_GUILESS_MAIN(TestStampTextResolver)
#include "TestStampTextResolver.moc"
