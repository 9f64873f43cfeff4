/*
 * Checks that every frame of a stamped clip shows the clock text it should, and that the stamp
 * text box shows the corrected clock for a file's first frame. For each data row,
 * framesShowTheClock encodes a test clip and gives it a creation_time tag or a modification time.
 * It then derives the recording's start and has stamped() produce the run's frame hashes. From
 * each frame's timestamp it works out the expected text, groups the frames by that text, and
 * redraws the clip once per text through drawnWithText to compare hashes frame by frame.
 * initTestCase must fix the time zone before any local time is built, and stamped() changes the
 * default locale, which cleanup resets after every row.
 */
#include "engine/BatchRun.h"
#include "engine/FilterEscaping.h"
#include "engine/Placement.h"
#include "engine/StampCommand.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "platform/FontLocator.h"
#include "support/EncoderFixtures.h"
#include "support/LocaleClock.h"
#include "support/ScriptedObserver.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <ctime>

using namespace orvelle;

namespace {

// StampKind values used by the rows; each must be one that clockFaceOf answers for, since its
// result is dereferenced unchecked.
constexpr int kRunningTime = 16;
constexpr int kRunningDateAndTime = 17;
constexpr int kElapsedTime = 18;

// The clock's reading at a frame: whole milliseconds since the first frame, counted from the
// frame's exact timestamp (pts * num / den seconds) with a microsecond's allowance.
qint64 elapsedMsAt(qint64 pts, qint64 num, qint64 den) {
    // Adding den puts one microsecond on the quotient. For example, pts 3 in a 1/25 time base
    // gives 3000025 / 25000 = 120.001, so 120 ms, and pts 1 in 1001/30000 gives 33.367, so 33 ms.
    const qint64 numerator = pts * num * 1000000 + den;
    const qint64 denominator = den * 1000;
    // C++ division truncates toward zero, so a negative remainder takes one more off to floor
    // instead: -1 / 1000 gives 0, corrected to -1.
    return numerator / denominator - (numerator % denominator < 0 ? 1 : 0);
}

// A QDateTime built without a time spec is local time, which is Berlin only because initTestCase
// sets TZ first.
QDateTime berlin(int year, int month, int day, int hour, int minute, int second, int ms) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// What a pattern must show, written by the locale from the moment the frame was recorded:
// fields replaced one by one, then the doubled braces.
QString patternText(const QString& pattern, const QLocale& locale, const QDateTime& moment,
                    qint64 elapsedMs, int frame) {
    // Group 2 is the optional format after a colon and stops at the first closing brace. Other
    // names in braces are not fields and stay literal.
    static const QRegularExpression field(
        QStringLiteral("\\{(recorded|elapsed|frame)(?::([^}]*))?\\}"));
    QString text;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& match : field.globalMatch(pattern)) {
        // Copies the literal text between the previous field and this one.
        text += pattern.mid(at, match.capturedStart() - at);
        const QString name = match.captured(1);
        // Recorded moments go through the locale, which is where month names and AM/PM come from.
        // Elapsed time is formatted as a time of day from midnight, without the locale.
        if (name == QStringLiteral("recorded"))
            text += locale.toString(moment, match.captured(2));
        else if (name == QStringLiteral("elapsed"))
            text += QTime(0, 0).addMSecs(int(elapsedMs)).toString(match.captured(2));
        else
            text += QString::number(frame);
        at = match.capturedEnd();
    }
    text += pattern.mid(at);
    // Doubled braces are undone only after all fields are written, so "{{ok}}" ends up as "{ok}".
    return text.replace(QStringLiteral("{{"), QStringLiteral("{"))
        .replace(QStringLiteral("}}"), QStringLiteral("}"));
}

} // namespace

// The oracle: each frame of a stamped result is the frame drawn with the fixed text the clock
// must show at that frame, through drawtext's text file without any expansion.
class TestClockStamp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void framesShowTheClock_data();
    void framesShowTheClock();
    void textBoxDuringARunShowsTheCorrectedClock_data();
    void textBoxDuringARunShowsTheCorrectedClock();

private:
    StampOptions options(int kind, bool milliseconds) const;
    StampRunConstants constants(const StampOptions& options) const;
    test::FrameHashes stamped(const QString& source, const StampOptions& options,
                              const QLocale& locale);
    // Every frame of `source` with `text` drawn as the options draw it, at `fittedSize` where
    // the run draws it smaller to keep it inside the frame.
    QString drawnWithText(const QString& source, const StampOptions& options, const QString& text,
                          std::optional<int> fittedSize);

    // Holds every row's clip and the shared text file for the whole test case; file names come
    // from the data tags, so rows do not collide.
    QTemporaryDir m_dir;
};

void TestClockStamp::initTestCase() {
    // Set before any local time is made, so the summer-time rows see Berlin's changeover at 01:00
    // UTC on 31 October.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QVERIFY(!test::encoderPath().isEmpty());
}

void TestClockStamp::cleanup() {
    // stamped() makes each row's locale the default. The second test's expected text uses
    // QLocale(), so it relies on this reset back to C.
    QLocale::setDefault(QLocale::c());
}

StampOptions TestClockStamp::options(int kind, bool milliseconds) const {
    // A fixed look shared by the run and by drawnWithText, so the pixels differ only where the
    // text differs.
    StampOptions options;
    options.SaveToFolder = false;
    options.StampKind = kind;
    options.ShowMilliseconds = milliseconds;
    options.Position = QStringLiteral("Center");
    options.FontName = QStringLiteral("DejaVu Sans");
    options.FontSize = 22;
    options.FontColor = colorValue(255, 255, 255);
    options.BackgroundType = StampOptions::SolidBox;
    options.BoxColor = colorValue(0, 0, 96);
    return options;
}

StampRunConstants TestClockStamp::constants(const StampOptions& options) const {
    // Both the MP4 filter and the redraw are built from these values, so placement, font file and
    // size agree; placement depends on how many lines StampText has.
    return {test::encoderPath(), PlacementText(options.Position, StampLineCount(options.StampText)),
            EscapeFontFile(FontFileFor(options.FontName)), options.FontSize};
}

// A Y4M result keeps every pixel, so it is the result of a real run. An MP4 result is
// compressed; its frames are taken from the run's own filter, before the compression.
test::FrameHashes TestClockStamp::stamped(const QString& source, const StampOptions& chosen,
                                          const QLocale& locale) {
    // The Y4M run is given no locale, so the default is how the row's locale reaches it.
    QLocale::setDefault(locale);
    if (source.endsWith(QStringLiteral(".mp4"))) {
        const QString filter = StampFilter(
            constants(chosen), chosen, StampSpansFor(chosen, source, InspectMedia(source), locale),
            QStringLiteral("25"));
        return test::frameHashes({QStringLiteral("-i"), source, QStringLiteral("-vf"), filter});
    }
    test::ScriptedObserver host({source});
    host.options = chosen;
    host.run();
    // A reported problem is only warned about; a failed run then fails on the frame count.
    if (!host.reporter.reports.isEmpty())
        qWarning("%s", qPrintable(host.reporter.reports.first().description));
    QString result = source;
    // The run's output is looked for beside the source, under the same name with _Stamped added.
    result.replace(QStringLiteral(".y4m"), QStringLiteral("_Stamped.y4m"));
    return test::frameHashes({QStringLiteral("-i"), result});
}

QString TestClockStamp::drawnWithText(const QString& source, const StampOptions& options,
                                      const QString& text, std::optional<int> fittedSize) {
    // The text goes through a file, and expansion is off, so drawtext draws it exactly and never
    // reads sequences in it. Truncate matters because each distinct text reuses the file.
    QFile file(m_dir.filePath(QStringLiteral("text.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(text.toUtf8());
    file.close();
    const QString textOptions = QStringLiteral("textfile=") + EscapeFontFile(file.fileName()) +
                                QStringLiteral(":expansion=none");
    const QString filter = QStringLiteral("yadif=deint=interlaced,") +
                           DrawTextFilter(constants(options), options, textOptions,
                                          QStringLiteral("25"), {}, fittedSize);
    // Hashes are joined with spaces and split again by the caller, one per frame in order.
    return test::frameHashes({QStringLiteral("-i"), source, QStringLiteral("-vf"), filter})
        .md5.join(QLatin1Char(' '));
}

void TestClockStamp::framesShowTheClock_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("creationTime"); // empty: none, the modified time counts
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("milliseconds");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("pattern");   // for the pattern kind
    QTest::addColumn<qint64>("correction"); // seconds added to the recording's start

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // 09:59:59Z is 11:59:59 in Berlin summer time, so the 1.6 s clip reaches 12:00:00 PM on the US
    // clock.
    QTest::newRow("creation_time tag, noon on a 12-hour clock")
        << "mp4"
        << "25" << 40 << "2021-08-31T09:59:59Z" << QDateTime() << kRunningTime << false << us
        << QString() << qint64(0);
    // A 1.6 s clip modified at 14:06:00.600 started at 14:05:59.000, so the seconds change at
    // frame 25.
    QTest::newRow("modified less duration, 24-hour clock")
        << "y4m"
        << "25" << 40 << "" << berlin(2021, 8, 31, 14, 6, 0, 600) << kRunningTime << false << german
        << QString() << qint64(0);
    // The start is 23:59:59.200 on 31 August, so 1 September begins 0.8 s in, at frame 20.
    QTest::newRow("crossing midnight, the date changes")
        << "y4m"
        << "25" << 40 << "" << berlin(2021, 9, 1, 0, 0, 0, 800) << kRunningDateAndTime << false
        << us << QString() << qint64(0);
    // Twenty frames last 0.8 s from 23:59:59.700, so 2022 begins at frame 8, at 320 ms.
    QTest::newRow("milliseconds into the new year")
        << "y4m"
        << "25" << 20 << "" << berlin(2022, 1, 1, 0, 0, 0, 500) << kRunningDateAndTime << true
        << german << QString() << qint64(0);
    // At this rate frame times fall between whole milliseconds, which exercises elapsedMsAt's
    // flooring.
    QTest::newRow("30000/1001 frames a second, milliseconds")
        << "y4m"
        << "30000/1001" << 40 << "" << berlin(2021, 8, 31, 13, 0, 0, 0) << kRunningTime << true
        << us << QString() << qint64(0);
    QTest::newRow("30000/1001 frames a second, elapsed time")
        << "y4m"
        << "30000/1001" << 40 << "" << berlin(2021, 8, 31, 13, 0, 0, 0) << kElapsedTime << true
        << german << QString() << qint64(0);
    // Modified 02:00:00.900 CET, so the start is 02:59:59.300 CEST, and the clock steps back an
    // hour mid-clip.
    QTest::newRow("summer time ends: 02:59:59, then 02:00:00")
        << "y4m"
        << "25" << 40 << ""
        << QDateTime(QDate(2021, 10, 31), QTime(1, 0, 0, 900), Qt::UTC).toLocalTime()
        << kRunningTime << false << german << QString() << qint64(0);
    // Patterns: literal text around formatted fields, month names and AM/PM, braces.
    QTest::newRow("pattern across midnight, literal text and month names")
        << "y4m"
        << "25" << 40 << "" << berlin(2021, 9, 1, 0, 0, 0, 800) << kPatternKind << false << us
        << QStringLiteral("CAM 2 \u00b7 {recorded:dddd d MMMM yyyy h:mm:ss AP} {{ok}}")
        << qint64(0);
    // Twelve frames from 11:59:59.720 cross noon, and the two lines change the placement.
    QTest::newRow("pattern across noon, AM/PM and milliseconds, two lines")
        << "y4m"
        << "25" << 12 << "" << berlin(2021, 8, 31, 12, 0, 0, 200) << kPatternKind << false << us
        << QStringLiteral("{recorded:hh:mm:ss.zzz ap}\n{elapsed:mm:ss.zzz}") << qint64(0);
    QTest::newRow("pattern while summer time ends, German month names")
        << "y4m"
        << "25" << 24 << ""
        << QDateTime(QDate(2021, 10, 31), QTime(1, 0, 0, 500), Qt::UTC).toLocalTime()
        << kPatternKind << false << german << QStringLiteral("{recorded:dd. MMM yyyy HH:mm:ss}")
        << qint64(0);
    // 22:59:59Z is 00:59:59 on 1 September in Berlin; minus 25 hours, that is 23:59:59 on 30
    // August, which turns to 31 August.
    QTest::newRow("pattern with a clock an hour and a day ahead")
        << "mp4"
        << "25" << 40 << "2021-08-31T22:59:59Z" << QDateTime() << kPatternKind << false << german
        << QStringLiteral("{recorded:yyyy-MM-dd HH:mm:ss}") << qint64(-(24 + 1) * 3600);
    // The frame field changes on every one of the six frames.
    QTest::newRow("pattern with the frame number")
        << "y4m"
        << "25" << 6 << "" << berlin(2021, 8, 31, 12, 0, 0, 0) << kPatternKind << false << german
        << QStringLiteral("#{frame} {recorded:HH:mm:ss.zzz}") << qint64(0);
    // 11:59:59 plus three hours crosses 3:00:00 PM.
    QTest::newRow("running time with a clock correction")
        << "mp4"
        << "25" << 40 << "2021-08-31T09:59:59Z" << QDateTime() << kRunningTime << false << us
        << QString() << qint64(3 * 3600);
}

void TestClockStamp::framesShowTheClock() {
    QFETCH(QString, extension);
    QFETCH(QString, rate);
    QFETCH(int, frames);
    QFETCH(QString, creationTime);
    QFETCH(QDateTime, modified);
    QFETCH(int, kind);
    QFETCH(bool, milliseconds);
    QFETCH(QLocale, locale);
    QFETCH(QString, pattern);
    QFETCH(qint64, correction);

    QString name = QString::fromLatin1(QTest::currentDataTag());
    // Anything but letters and digits becomes an underscore, so the tag is a usable file name.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    const QString source = m_dir.filePath(name + QLatin1Char('.') + extension);
    QStringList arguments = {
        QStringLiteral("-f"),        QStringLiteral("lavfi"),
        QStringLiteral("-i"),        QStringLiteral("testsrc=size=320x240:rate=") + rate,
        QStringLiteral("-frames:v"), QString::number(frames),
        QStringLiteral("-pix_fmt"),  QStringLiteral("yuv420p")};
    if (!creationTime.isEmpty())
        arguments += {QStringLiteral("-metadata"), QStringLiteral("creation_time=") + creationTime};
    QCOMPARE(test::runEncoder(arguments + QStringList{source}), 0);

    // The recording's start, as the file tells it to the media prober.
    QDateTime start;
    // Without a tag the start is the modification time less the duration, so the file time must be
    // set after encoding.
    if (creationTime.isEmpty()) {
        QFile file(source);
        // Qt sets file times only on an open file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        const double duration =
            test::probeFormat(source, QStringLiteral("format=duration")).toDouble();
        QVERIFY(duration > 0);
        start = modified.addMSecs(-std::llround(duration * 1000));
    } else {
        // Read back from the prober rather than from the row, so the expected start is what the
        // file actually carries.
        start = QDateTime::fromString(
            test::probeFormat(source, QStringLiteral("format_tags=creation_time")),
            Qt::ISODateWithMs);
        QVERIFY(start.isValid());
    }
    start = start.addSecs(correction);

    StampOptions chosen = options(kind, milliseconds);
    chosen.StampText = pattern;
    chosen.ClockCorrectionSeconds = correction;
    const test::FrameHashes result = stamped(source, chosen, locale);
    QCOMPARE(result.md5.size(), frames);

    // Frames that must show the same text are drawn together.
    QHash<QString, QList<int>> framesOfText;
    QStringList texts;
    for (int k = 0; k < frames; ++k) {
        const qint64 elapsed = elapsedMsAt(result.pts[k], result.timeBaseNum, result.timeBaseDen);
        // Converted to local time so the Berlin changeover applies to each frame's moment.
        const QDateTime moment = start.addMSecs(elapsed).toLocalTime();
        const QString text =
            kind == kPatternKind
                ? patternText(pattern, locale, moment, elapsed, k)
                : test::localeClockText(*clockFaceOf(kind), milliseconds, locale, moment, elapsed);
        // texts keeps the order of first appearance; the hash collects every frame showing each
        // text.
        if (!framesOfText.contains(text))
            texts.append(text);
        framesOfText[text].append(k);
    }
    // A clock that never changed could match a wrong start and still pass.
    QVERIFY2(texts.size() > 1, "the clock must move within the clip");
    // A text wider than the frame is drawn smaller, at one size for the whole clip.
    const std::optional<StampShrink> shrink =
        StampDrawingFor(chosen, source, InspectMedia(source), locale).shrink;
    const std::optional<int> fittedSize =
        shrink ? std::optional<int>(shrink->fittedSize) : std::nullopt;
    // One redraw per distinct text, of which only the frames meant to show it are compared.
    for (const QString& text : texts) {
        const QStringList drawn =
            drawnWithText(source, chosen, text, fittedSize).split(QLatin1Char(' '));
        QCOMPARE(drawn.size(), frames);
        for (int k : framesOfText[text])
            QVERIFY2(result.md5[k] == drawn[k],
                     qPrintable(QStringLiteral("frame %1 does not show \"%2\"").arg(k).arg(text)));
    }
}

void TestClockStamp::textBoxDuringARunShowsTheCorrectedClock_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("running time") << kRunningTime;
    QTest::newRow("running date and time") << kRunningDateAndTime;
}

// The stamp text box shows each file's first frame as it is burned in, correction and all.
void TestClockStamp::textBoxDuringARunShowsTheCorrectedClock() {
    QFETCH(int, kind);
    const QString source = m_dir.filePath(QStringLiteral("corrected.mkv"));
    QCOMPARE(test::runEncoder({QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                               QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=25"),
                               QStringLiteral("-frames:v"), QStringLiteral("5"),
                               QStringLiteral("-metadata"),
                               QStringLiteral("creation_time=2021-08-31T10:20:30Z"), source}),
             0);
    // A correction of minus 26 h 05 min moves 10:20:30Z to 08:15:30Z on 30 August, which is
    // 10:15:30 in Berlin.
    constexpr qint64 kCorrection = -(26 * 3600 + 5 * 60);
    test::ScriptedObserver host({source});
    host.options = options(kind, false);
    host.options.ClockCorrectionSeconds = kCorrection;
    host.run();
    // One source file gives exactly one stamp text.
    QCOMPARE(host.stampTexts.size(), 1);
    const QDateTime start =
        QDateTime(QDate(2021, 8, 31), QTime(10, 20, 30), Qt::UTC).addSecs(kCorrection);
    // Elapsed time is 0 for the first frame, and the locale is the C default that cleanup
    // restored.
    QCOMPARE(host.stampTexts.first(),
             test::localeClockText(*clockFaceOf(kind), false, QLocale(), start.toLocalTime(), 0));
}

// Runs without a GUI; the moc include is needed because the Q_OBJECT class is declared in this
// file.
QTEST_GUILESS_MAIN(TestClockStamp)
#include "TestClockStamp.moc"
