/*
 * Tests two ways of finding a video's frame rate. ParseFrameRate reads the encoder's text
 * description, and GetFrameRateOfVideo reads the result of in-process inspection. The parse table
 * sets the rules: take the number on the last line that ends in " tbr", round halves to even,
 * raise anything below 24 to 24, and return "25" when no line matches. The in-process test builds
 * each sample media kind and requires that both ways agree, that the result equals the expected
 * rate, and that nothing is reported.
 */
#include "engine/FrameRateProbe.h"
#include "platform/MediaInspector.h"
#include "support/RecordingErrorReporter.h"
#include "support/SampleMedia.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

class TestFrameRate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void lineWithoutSeparatorIsReported();
    void inProcessAgreesWithTheEncoder_data();
    void inProcessAgreesWithTheEncoder();
};

void TestFrameRate::parse_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    // %1 takes the rate part, so each row only varies the " tbr" field.
    const QString stream =
        QStringLiteral("  Stream #0:0: Video: h264, yuv420p, 320x240, %1, 1200k tbn\n");
    QTest::newRow("25") << stream.arg(QStringLiteral("25 fps, 25 tbr")) << "25";
    QTest::newRow("29.97 rounds up") << stream.arg(QStringLiteral("29.97 fps, 29.97 tbr")) << "30";
    QTest::newRow("23.98 rounds up") << stream.arg(QStringLiteral("23.98 tbr")) << "24";
    QTest::newRow("12 raised to 24") << stream.arg(QStringLiteral("12 tbr")) << "24";
    // "1k" is read as its leading number, 1, which is then raised to the minimum of 24. "90k"
    // below is read as 90.
    QTest::newRow("1k reads its leading number") << stream.arg(QStringLiteral("1k tbr")) << "24";
    QTest::newRow("90k") << stream.arg(QStringLiteral("90k tbr")) << "90";
    // Halves round to even: 24.5 gives 24, while 25.5 gives 26.
    QTest::newRow("24.5 halves to even") << stream.arg(QStringLiteral("24.5 tbr")) << "24";
    QTest::newRow("25.5 halves to even") << stream.arg(QStringLiteral("25.5 tbr")) << "26";
    // Two stream lines with different rates; the later one decides.
    QTest::newRow("last line wins")
        << stream.arg(QStringLiteral("25 tbr")) + stream.arg(QStringLiteral("30 tbr")) << "30";
    QTest::newRow("audio only") << "  Stream #0:0: Audio: aac, 44100 Hz, stereo\n"
                                << "25";
    QTest::newRow("nothing") << ""
                             << "25";
    // Lines also split on \r\n. The first line has no " tbr", so it is skipped without a report.
    QTest::newRow("windows line ends") << "a\r\n, 50 tbr\r\n"
                                       << "50";
    // " tbr" is matched case-sensitively, so "60 TBR" is ignored and the default "25" results.
    QTest::newRow("exact case only") << stream.arg(QStringLiteral("60 TBR")) << "25";
}

void TestFrameRate::parse() {
    QFETCH(QString, description);
    test::RecordingErrorReporter reporter;
    QTEST(ParseFrameRate(description, reporter), "expected");
    // No row of the table may cause a report.
    QVERIFY(reporter.reports.isEmpty());
}

void TestFrameRate::lineWithoutSeparatorIsReported() {
    test::RecordingErrorReporter reporter;
    // The first line has " tbr" but no ", " before its number, so it is reported once and skipped;
    // the second line gives 50.
    QCOMPARE(ParseFrameRate(QStringLiteral("30 tbr\n, 50 tbr"), reporter), QStringLiteral("50"));
    QCOMPARE(reporter.reports.size(), 1);
    // The location is compared exactly, including the trailing space.
    QCOMPARE(reporter.reports[0].location,
             QStringLiteral("in Vantrel2021/08/31.Video.GetFrameRateOfVideo "));
}

void TestFrameRate::inProcessAgreesWithTheEncoder_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    // 30000/1001 (about 29.97) rounds to 30, and 24000/1001 rounds to 24. Media with no usable
    // video falls back to 25.
    const QMap<QString, QString> rates = {
        {QStringLiteral("25"), QStringLiteral("25")},
        {QStringLiteral("30000/1001"), QStringLiteral("30")},
        {QStringLiteral("24000/1001"), QStringLiteral("24")},
        {QStringLiteral("50 interlaced"), QStringLiteral("50")},
        {QStringLiteral("120"), QStringLiteral("120")},
        {QStringLiteral("variable rate"), QStringLiteral("30")},
        {QStringLiteral("mkv"), QStringLiteral("25")},
        {QStringLiteral("avi"), QStringLiteral("30")},
        {QStringLiteral("mov"), QStringLiteral("60")},
        {QStringLiteral("webm"), QStringLiteral("25")},
        {QStringLiteral("no video"), QStringLiteral("25")},
        {QStringLiteral("truncated"), QStringLiteral("25")},
        {QStringLiteral("garbage"), QStringLiteral("25")},
    };
    const QStringList kinds = test::sampleMediaKinds();
    // rates.value() would return an empty string for a kind missing from the map. Comparing the
    // counts makes a new sample kind fail here until it is given an expected rate.
    QCOMPARE(QStringList(rates.keys()).size(), kinds.size());
    for (const QString& kind : kinds)
        QTest::newRow(qPrintable(kind)) << kind << rates.value(kind);
}

void TestFrameRate::inProcessAgreesWithTheEncoder() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString clip = test::makeSampleMedia(dir.path(), kind);
    test::RecordingErrorReporter reporter;
    // The encoder's own "-i" report, read by the same rules, is what the rate must match.
    const QString byTheEncoder =
        ParseFrameRate(QString::fromUtf8(test::encoderDescription(clip)), reporter);
    // Shares the reporter with the parse above, so the check below covers both readings.
    const QString inProcess = GetFrameRateOfVideo(InspectMedia(clip), reporter);
    QCOMPARE(inProcess, byTheEncoder);
    QTEST(inProcess, "expected");
    QVERIFY(reporter.reports.isEmpty());
}

QTEST_GUILESS_MAIN(TestFrameRate)
#include "TestFrameRate.moc"
