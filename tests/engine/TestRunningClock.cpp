/*
 * Tests the time stamps. timePieces splits a locale's time format into pieces. RunningClock gives,
 * for any elapsed millisecond, the text of a clock that starts at a given moment, and groups a run
 * into filter spans. RecordingStart picks the moment a clip began from its metadata and file
 * times. initTestCase fixes the process time zone to Europe/Berlin, so local times built with
 * berlin() and the summer-time changes fall at known moments. followsTheLocalClock samples textAt
 * against test::localeClockText, and the span test counts how many spans a clock needs over a run.
 */
#include "engine/ClockPattern.h"
#include "engine/RecordingStart.h"
#include "engine/RunningClock.h"
#include "support/LocaleClock.h"

#include <QTest>

#include <ctime>

using namespace orvelle;

// QFETCH and addColumn need these types registered as metatypes.
Q_DECLARE_METATYPE(orvelle::ClockFace)
Q_DECLARE_METATYPE(orvelle::ClockPiece)
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// A QDateTime built without a time spec is local time, which after initTestCase is Berlin time.
QDateTime berlin(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

} // namespace

class TestRunningClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void timePieces_data();
    void timePieces();
    void followsTheLocalClock_data();
    void followsTheLocalClock();
    void spansChangeOnlyWhereAFixedPartChanges_data();
    void spansChangeOnlyWhereAFixedPartChanges();
    void elapsedTime_data();
    void elapsedTime();
    void recordingStart_data();
    void recordingStart();
};

void TestRunningClock::initTestCase() {
    // Must run before any row data is built, because berlin() reads the local zone. tzset makes
    // the C runtime reread TZ.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

// Each piece gives a kind, the text it keeps and its letter count. Runs of letters become numeric
// pieces, and everything else becomes Text.
void TestRunningClock::timePieces_data() {
    using P = ClockPiece;
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<ClockPiece>>("pieces");
    // The designator keeps its letters as written ("AP" here, "ap" below), so their case can be
    // reproduced.
    QTest::newRow("US English") << "h:mm:ss AP"
                                << QList<P>{{P::Hours12, {}, 1},
                                            {P::Text, QStringLiteral(":"), 1},
                                            {P::Minutes, {}, 2},
                                            {P::Text, QStringLiteral(":"), 1},
                                            {P::Seconds, {}, 2},
                                            {P::Text, QStringLiteral(" "), 1},
                                            {P::Designator, QStringLiteral("AP"), 1}};
    QTest::newRow("24 hours without a designator")
        << "h.m"
        << QList<P>{{P::Hours, {}, 1}, {P::Text, QStringLiteral("."), 1}, {P::Minutes, {}, 1}};
    QTest::newRow("designator first, lower case")
        << "ap hh"
        << QList<P>{{P::Designator, QStringLiteral("ap"), 1},
                    {P::Text, QStringLiteral(" "), 1},
                    {P::Hours12, {}, 2}};
    // The quoted 'h' joins the spaces around it into one Text piece, " h ". A doubled apostrophe
    // is a literal apostrophe.
    QTest::newRow("quoted text and apostrophes") << "HH 'h' mm''"
                                                 << QList<P>{{P::Hours, {}, 2},
                                                             {P::Text, QStringLiteral(" h "), 1},
                                                             {P::Minutes, {}, 2},
                                                             {P::Text, QStringLiteral("'"), 1}};
    // A piece takes at most two letters, so "sss" splits into a two-letter piece and a one-letter
    // piece.
    QTest::newRow("three letters are two and one")
        << "sss" << QList<P>{{P::Seconds, {}, 2}, {P::Seconds, {}, 1}};
    // The zone letter 't' yields no piece, but the space before it stays.
    QTest::newRow("time zone left out")
        << "HH t" << QList<P>{{P::Hours, {}, 2}, {P::Text, QStringLiteral(" "), 1}};
}

void TestRunningClock::timePieces() {
    QFETCH(QString, format);
    QTEST(orvelle::timePieces(format), "pieces");
}

void TestRunningClock::followsTheLocalClock_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<ClockFace>("face");
    QTest::addColumn<bool>("milliseconds");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<qint64>("length");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    const qint64 hour = 3600 * 1000;
    // Starts 1.3 s before noon, so the change from AM to PM happens inside the run.
    QTest::newRow("noon, 12-hour")
        << us << ClockFace::TimeOfDay << false << berlin(2021, 8, 31, 11, 59, 58, 700) << hour;
    QTest::newRow("midnight, date and time")
        << us << ClockFace::DateAndTime << true << berlin(2021, 8, 31, 23, 30, 0) << hour;
    QTest::newRow("24-hour, milliseconds") << german << ClockFace::DateAndTime << true
                                           << berlin(2021, 12, 31, 23, 59, 59, 999) << hour;
    // The run starts shortly before the night's change from summer time to standard time, so the
    // wall clock repeats an hour within the three hours.
    QTest::newRow("summer time ends")
        << german << ClockFace::TimeOfDay << false << berlin(2021, 10, 31, 1, 30, 0) << 3 * hour;
    // Here the wall clock skips an hour as summer time begins.
    QTest::newRow("summer time begins")
        << us << ClockFace::DateAndTime << true << berlin(2021, 3, 28, 1, 30, 0) << 2 * hour;
    // The Korean locale puts the designator before the hours.
    QTest::newRow("designator first")
        << korean << ClockFace::TimeOfDay << false << berlin(2021, 8, 31, 11, 0, 0) << 2 * hour;
    // 50 hours is more than 3, so the loop below samples once a minute.
    QTest::newRow("two days") << german << ClockFace::DateAndTime << false
                              << berlin(2021, 8, 30, 22, 0, 0) << 50 * hour;
}

void TestRunningClock::followsTheLocalClock() {
    QFETCH(QLocale, locale);
    QFETCH(ClockFace, face);
    QFETCH(bool, milliseconds);
    QFETCH(QDateTime, start);
    QFETCH(qint64, length);
    const RunningClock clock(face, milliseconds, locale, start, length);
    // About every second (every minute over days), and the milliseconds around the change.
    const qint64 step = length > 3 * 3600 * 1000 ? 59999 : 997;
    for (qint64 elapsed = 0; elapsed <= length; elapsed += step) {
        // For each sample it also checks 1 ms later and 299 ms later, which covers the moments
        // just after a change.
        for (qint64 at : {elapsed, elapsed + 1, elapsed + 299}) {
            const QDateTime moment = start.addMSecs(at);
            QCOMPARE(clock.textAt(at),
                     test::localeClockText(face, milliseconds, locale, moment, at));
        }
    }
}

// Counts the spans a clock splits a run into. A new span is needed only where a part that is not
// counted within the filter changes, such as the designator, the date or the offset.
void TestRunningClock::spansChangeOnlyWhereAFixedPartChanges_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<ClockFace>("face");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("spans");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const qint64 hour = 3600 * 1000;
    // From 9 to 10 in the morning nothing fixed changes, so one span covers the run.
    QTest::newRow("within the morning")
        << us << ClockFace::TimeOfDay << berlin(2021, 8, 31, 9, 0, 0) << hour << 1;
    // Crossing noon changes AM to PM on a 12-hour clock, giving two spans.
    QTest::newRow("noon on a 12-hour clock")
        << us << ClockFace::TimeOfDay << berlin(2021, 8, 31, 11, 30, 0) << hour << 2;
    QTest::newRow("noon on a 24-hour clock")
        << german << ClockFace::TimeOfDay << berlin(2021, 8, 31, 11, 30, 0) << hour << 1;
    // The hour wraps from 23 to 00, which ends the first span.
    QTest::newRow("midnight on a 24-hour clock")
        << german << ClockFace::TimeOfDay << berlin(2021, 8, 31, 23, 30, 0) << hour << 2;
    // The change of UTC offset at the end of summer time splits the run.
    QTest::newRow("summer time ends")
        << german << ClockFace::TimeOfDay << berlin(2021, 10, 31, 1, 30, 0) << 2 * hour << 2;
    // -1 becomes "no length" below; the clock then covers a day, and crossing midnight gives two
    // spans.
    QTest::newRow("unknown length: a day")
        << german << ClockFace::DateAndTime << berlin(2021, 8, 31, 10, 0, 0) << qint64(-1) << 2;
    // Elapsed time has no fixed part, so even 50 hours is one span.
    QTest::newRow("elapsed time") << us << ClockFace::Elapsed << QDateTime() << 50 * hour << 1;
}

void TestRunningClock::spansChangeOnlyWhereAFixedPartChanges() {
    QFETCH(QLocale, locale);
    QFETCH(ClockFace, face);
    QFETCH(QDateTime, start);
    QFETCH(qint64, length);
    const RunningClock clock(face, false, locale, start,
                             length < 0 ? std::nullopt : std::optional<qint64>(length));
    const StampSpans spans = clock.spans();
    QTEST(int(spans.size()), "spans");
    // The first span has no lower limit, the last no upper one; one span shows throughout.
    QCOMPARE(spans.first().escapedEnable.startsWith(QStringLiteral("gte")), false);
    QCOMPARE(spans.size() == 1, spans.first().escapedEnable.isEmpty());
    QCOMPARE(spans.last().escapedEnable.contains(QStringLiteral("lt(")), false);
    for (const StampSpan& span : spans)
        QVERIFY2(span.escapedText.contains(QStringLiteral("%{eif")), qPrintable(span.escapedText));
}

// Elapsed text is hours:minutes:seconds with optional milliseconds after the locale's decimal
// separator, and the hours do not wrap at 24.
void TestRunningClock::elapsedTime_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("milliseconds");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("expected");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("first frame") << us << false << qint64(0) << "00:00:00";
    QTest::newRow("first frame, milliseconds") << us << true << qint64(0) << "00:00:00.000";
    // 3723004 ms is 1 h (3600000), 2 min (120000), 3 s (3000) and 4 ms, giving "01:02:03.004".
    QTest::newRow("hours minutes seconds") << us << true << qint64(3723004) << "01:02:03.004";
    QTest::newRow("German decimal comma") << german << true << qint64(59999) << "00:00:59,999";
    QTest::newRow("past a day") << german << false << qint64(100 * 3600 * 1000) << "100:00:00";
}

void TestRunningClock::elapsedTime() {
    QFETCH(QLocale, locale);
    QFETCH(bool, milliseconds);
    QFETCH(qint64, elapsed);
    // This clock is built without a start or length, which is enough for elapsed text.
    QTEST(RunningClock(ClockFace::Elapsed, milliseconds, locale).textAt(elapsed), "expected");
}

// The order of preference: the creation tag, then the modification time less the duration, then
// the creation time of the file, and otherwise no result.
void TestRunningClock::recordingStart_data() {
    QTest::addColumn<std::optional<QDateTime>>("creation");
    QTest::addColumn<std::optional<double>>("duration");
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QDateTime>("created");
    QTest::addColumn<std::optional<QDateTime>>("expected");
    // The tag is in UTC, unlike the local file times below.
    const QDateTime tagged = QDateTime(QDate(2021, 8, 31), QTime(12, 0), Qt::UTC);
    const QDateTime modified = berlin(2021, 9, 1, 10, 0, 0);
    const QDateTime created = berlin(2021, 9, 1, 9, 0, 0);
    QTest::newRow("creation time first") << std::optional(tagged) << std::optional(90.5) << modified
                                         << created << std::optional(tagged);
    // A duration of 90.5 s puts the start 90500 ms before the modification time.
    QTest::newRow("modified less duration")
        << std::optional<QDateTime>() << std::optional(90.5) << modified << created
        << std::optional(modified.addMSecs(-90500));
    QTest::newRow("no duration: created") << std::optional<QDateTime>() << std::optional<double>()
                                          << modified << created << std::optional(created);
    // Null file times and no metadata give an empty optional.
    QTest::newRow("nothing known") << std::optional<QDateTime>() << std::optional<double>()
                                   << QDateTime() << QDateTime() << std::optional<QDateTime>();
}

void TestRunningClock::recordingStart() {
    QFETCH(std::optional<QDateTime>, creation);
    QFETCH(std::optional<double>, duration);
    QFETCH(QDateTime, modified);
    QFETCH(QDateTime, created);
    // Only the creation tag and the duration are set; every other fact stays at its default.
    MediaFacts media;
    media.creationTime = creation;
    media.durationSeconds = duration;
    QTEST(RecordingStart(media, modified, created), "expected");
}

QTEST_GUILESS_MAIN(TestRunningClock)
#include "TestRunningClock.moc"
