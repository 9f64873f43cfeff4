/*
 * Checks parseStampPattern and patternPieces. Fixed fields turn into plain text read from a fixed
 * subject, while running fields turn into clock pieces. Bad patterns report a message with the
 * offset and length of the problem, and missing file facts throw Failure. subject supplies known
 * paths, times and a length without touching the disk, and textOf flattens pieces to text or marks
 * any running piece. initTestCase fixes the time zone before any test formats a time, so local
 * times and zone names do not depend on the machine.
 */
#include "engine/PatternPieces.h"
#include "engine/StampPattern.h"
#include "platform/Failure.h"

#include <QTest>

#include <ctime>

using namespace orvelle;

namespace {

// A file whose times and length are known, without a file: the fixed fields read these.
PatternSubject subject() {
    PatternSubject subject;
    subject.path = QStringLiteral("/clips/cam 2/holiday.final.mp4");
    subject.created = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30));
    subject.modified = QDateTime(QDate(2024, 5, 1), QTime(14, 5, 33));
    subject.accessed = QDateTime(QDate(2024, 5, 2), QTime(0, 0, 1));
    subject.now = QDateTime(QDate(2024, 12, 24), QTime(18, 0, 0));
    // 3725250 ms is 1 h 2 min 5.250 s, which {duration} shows as 01:02:05.
    subject.lengthMs = 3725250;
    return subject;
}

QString textOf(const QList<ClockPiece>& pieces) {
    QString text;
    for (const ClockPiece& piece : pieces) {
        // Any non-text piece turns the whole result into <running>, so a fixed-field row passes
        // only if every field it uses became text.
        if (piece.kind != ClockPiece::Text)
            return QStringLiteral("<running>");
        text += piece.text;
    }
    return text;
}

} // namespace

class TestStampPattern : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fixedFields_data();
    void fixedFields();
    void problems_data();
    void problems();
    void runningFieldsRun();
    void missingFileIsAFailure();
};

void TestStampPattern::initTestCase() {
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library reread TZ after the change. With Berlin time the May times fall in
    // summer time, so the zone code t prints CEST.
    tzset();
}

// Rows are formatted in US English, so month names, day names and each kind's default layout come
// out in that locale.
void TestStampPattern::fixedFields_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("literal text only") << "CAM 2"
                                       << "CAM 2";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("name, stem, folder, path")
        << "{name}|{stem}|{folder}|{path}"
        << "holiday.final.mp4|holiday.final|/clips/cam 2/|/clips/cam 2/holiday.final.mp4";
    // {{ and }} each stand for a single brace, so {{{name}}} gives a brace, the name, then a
    // brace.
    QTest::newRow("braces doubled") << "{{name}} }}{{ {{{name}}}"
                                    << "{name} }{ {holiday.final.mp4}";
    QTest::newRow("lines") << "CAM 2\n{stem}\n\nend"
                           << "CAM 2\nholiday.final\n\nend";
    QTest::newRow("ISO date of the modified time") << "{modified:yyyy-MM-dd HH:mm:ss}"
                                                   << "2024-05-01 14:05:33";
    QTest::newRow("a format with quoted text and a brace")
        << "{created:'on' d MMMM yyyy 'at}' h:mm AP}"
        << "on 1 May 2024 at} 10:20 AM";
    // Without a format each kind keeps its own layout: modified gives the time then the date,
    // while now gives the date then the time with AM/PM.
    QTest::newRow("without a format: as the kind does") << "{modified}"
                                                        << "2:05:33 5/1/2024";
    QTest::newRow("accessed just after midnight") << "{accessed:ddd dd.MM.yy HH:mm:ss}"
                                                  << "Thu 02.05.24 00:00:01";
    QTest::newRow("now without a format") << "{now}"
                                          << "12/24/2024 6:00:00 PM";
    QTest::newRow("duration") << "{duration}"
                              << "01:02:05";
    // H with one hour prints 1, while mm, ss and zzz keep their padding, giving 02, 05 and 250.
    QTest::newRow("duration with a format") << "{duration:H'h' mm'm' ss.zzz's'}"
                                            << "1h 02m 05.250s";
    QTest::newRow("spaces around the name") << "{ stem }"
                                            << "holiday.final";
    QTest::newRow("a time zone on a fixed time") << "{modified:HH:mm t}"
                                                 << "14:05 CEST";
    QTest::newRow("a non-Latin text") << "カメラ {stem}"
                                      << "カメラ holiday.final";
}

void TestStampPattern::fixedFields() {
    QFETCH(QString, pattern);
    const ParsedPattern parsed = parseStampPattern(pattern);
    QVERIFY2(parsed.ok(), qPrintable(parsed.problem));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTEST(textOf(patternPieces(parsed, subject(), false, us)), "expected");
}

// problemAt and problemLength are character offsets into the pattern. An unknown name spans its
// whole field, so CAM {camera} 2 gives 4 and 8. An unmatched brace points at that single
// character. A bad format spans from the opening brace to the closing one, as {modified:yyyy-QQ}
// gives 0 and 18. Field names match only in their own letter case.
void TestStampPattern::problems_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("length");
    QTest::newRow("unknown field") << "CAM {camera} 2"
                                   << "{camera} is no field" << 4 << 8;
    QTest::newRow("field in another letter case") << "{Name}"
                                                  << "{Name} is no field" << 0 << 6;
    QTest::newRow("an open brace") << "CAM {name"
                                   << "a { without its }" << 4 << 1;
    // A newline ends the search for the closing brace, so the opening brace at 0 is reported.
    QTest::newRow("a field does not span lines") << "{name\n}"
                                                 << "a { without its }" << 0 << 1;
    QTest::newRow("a lone closing brace") << "a } b"
                                          << "a } without its {" << 2 << 1;
    QTest::newRow("a letter that is no code")
        << "{modified:yyyy-QQ}"
        << "has \"Q\", which is no date or time code" << 0 << 18;
    QTest::newRow("an empty format") << "x{modified:}"
                                     << "has an empty format" << 1 << 11;
    // The closing brace falls inside the open quote, so the field has no end and the unmatched
    // brace at 0 is reported.
    QTest::newRow("a quote left open") << "{now:HH 'h}"
                                       << "a { without its }" << 0 << 1;
    QTest::newRow("a format on a name") << "{name:yyyy}"
                                        << "{name} takes no format" << 0 << 11;
    QTest::newRow("a date in a length of time") << "{elapsed:dd HH:mm}"
                                                << "a length of time has no date" << 0 << 18;
    QTest::newRow("a time zone on a running clock")
        << "{recorded:HH:mm t}"
        << "a running clock shows no time zone" << 0 << 18;
    QTest::newRow("AM/PM in a length of time")
        << "{duration:h AP}"
        << "a length of time has no date or AM/PM" << 0 << 15;
}

void TestStampPattern::problems() {
    QFETCH(QString, pattern);
    QFETCH(QString, problem);
    const ParsedPattern parsed = parseStampPattern(pattern);
    QVERIFY(!parsed.ok());
    // The message only has to contain the expected text, not equal it.
    QVERIFY2(parsed.problem.contains(problem), qPrintable(parsed.problem));
    QTEST(int(parsed.problemAt), "at");
    QTEST(int(parsed.problemLength), "length");
}

void TestStampPattern::runningFieldsRun() {
    // The running fields become pieces the clock draws frame by frame; the fixed ones text.
    const ParsedPattern parsed =
        parseStampPattern(QStringLiteral("{stem} {recorded:MMM d h:mm AP} {elapsed} #{frame}"));
    QVERIFY(parsed.ok());
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QList<ClockPiece> pieces = patternPieces(parsed, subject(), false, us);
    // A ClockPiece holds a kind, a text, a width and a flag. The stem and the space after it form
    // the single first text piece.
    QCOMPARE(pieces.first(), (ClockPiece{ClockPiece::Text, QStringLiteral("holiday.final "), 1}));
    QVERIFY(readsRecordingClock(pieces));
    QCOMPARE(pieces.count(ClockPiece{ClockPiece::Date, QStringLiteral("MMM"), 1}), 1);
    QCOMPARE(pieces.count(ClockPiece{ClockPiece::Designator, QStringLiteral("AP"), 1}), 1);
    QCOMPARE(pieces.count(ClockPiece{ClockPiece::Hours12, {}, 1}), 1);
    // {elapsed} without a format yields a two-wide Hours piece with the flag set.
    QCOMPARE(pieces.count(ClockPiece{ClockPiece::Hours, {}, 2, true}), 1);
    QCOMPARE(pieces.last(), (ClockPiece{ClockPiece::Frame, {}, 1}));
    // Without the recording's clock nothing needs the recording's start.
    QVERIFY(!readsRecordingClock(patternPieces(
        parseStampPattern(QStringLiteral("{elapsed:mm:ss} {frame}")), subject(), false, us)));
}

// modified and lengthMs are cleared, as for a file that is gone. A field that needs the missing
// value must throw Failure instead of printing text.
void TestStampPattern::missingFileIsAFailure() {
    PatternSubject gone = subject();
    gone.modified.reset();
    gone.lengthMs.reset();
    for (const char* pattern : {"{modified}", "{duration}"})
        QVERIFY_THROWS_EXCEPTION(
            Failure, patternPieces(parseStampPattern(QLatin1String(pattern)), gone, false));
}

QTEST_GUILESS_MAIN(TestStampPattern)
#include "TestStampPattern.moc"
