#include "engine/FrameRateProbe.h"
#include "platform/ProcessRunner.h"
#include "support/EncoderFixtures.h"
#include "support/RecordingErrorReporter.h"

#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

class TestFrameRate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void lineWithoutSeparatorIsReported();
    void probeOfRealFiles_data();
    void probeOfRealFiles();
};

void TestFrameRate::parse_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    const QString stream =
        QStringLiteral("  Stream #0:0: Video: h264, yuv420p, 320x240, %1, 1200k tbn\n");
    QTest::newRow("25") << stream.arg(QStringLiteral("25 fps, 25 tbr")) << "25";
    QTest::newRow("29.97 rounds up") << stream.arg(QStringLiteral("29.97 fps, 29.97 tbr")) << "30";
    QTest::newRow("23.98 rounds up") << stream.arg(QStringLiteral("23.98 tbr")) << "24";
    QTest::newRow("12 raised to 24") << stream.arg(QStringLiteral("12 tbr")) << "24";
    QTest::newRow("1k reads its leading number") << stream.arg(QStringLiteral("1k tbr")) << "24";
    QTest::newRow("90k") << stream.arg(QStringLiteral("90k tbr")) << "90";
    QTest::newRow("24.5 halves to even") << stream.arg(QStringLiteral("24.5 tbr")) << "24";
    QTest::newRow("25.5 halves to even") << stream.arg(QStringLiteral("25.5 tbr")) << "26";
    QTest::newRow("last line wins")
        << stream.arg(QStringLiteral("25 tbr")) + stream.arg(QStringLiteral("30 tbr")) << "30";
    QTest::newRow("audio only") << "  Stream #0:0: Audio: aac, 44100 Hz, stereo\n"
                                << "25";
    QTest::newRow("nothing") << ""
                             << "25";
    QTest::newRow("windows line ends") << "a\r\n, 50 tbr\r\n"
                                       << "50";
    QTest::newRow("exact case only") << stream.arg(QStringLiteral("60 TBR")) << "25";
}

void TestFrameRate::parse() {
    QFETCH(QString, description);
    test::RecordingErrorReporter reporter;
    QTEST(ParseFrameRate(description, reporter), "expected");
    QVERIFY(reporter.reports.isEmpty());
}

void TestFrameRate::lineWithoutSeparatorIsReported() {
    test::RecordingErrorReporter reporter;
    QCOMPARE(ParseFrameRate(QStringLiteral("30 tbr\n, 50 tbr"), reporter), QStringLiteral("50"));
    QCOMPARE(reporter.reports.size(), 1);
    QCOMPARE(reporter.reports[0].location,
             QStringLiteral("in Vantrel2021/08/31.Video.GetFrameRateOfVideo "));
}

void TestFrameRate::probeOfRealFiles_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("expected");
    QTest::newRow("30") << 30 << "30";
    QTest::newRow("50") << 50 << "50";
    QTest::newRow("15 raised") << 15 << "24";
}

void TestFrameRate::probeOfRealFiles() {
    QFETCH(int, rate);
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip, 'odd' name.mp4"));
    test::makeClip(clip, QStringLiteral("testsrc"), 3, QSize(64, 48), rate);
    ProcessRunner runner;
    test::RecordingErrorReporter reporter;
    QTEST(GetFrameRateOfVideo(runner, test::encoderPath(), clip, reporter), "expected");
    QCOMPARE(GetFrameRateOfVideo(runner, test::encoderPath(),
                                 dir.filePath(QStringLiteral("missing.mp4")), reporter),
             QStringLiteral("25"));
    QCOMPARE(GetFrameRateOfVideo(runner, QStringLiteral("/nonexistent/ffmpeg"), clip, reporter),
             QStringLiteral("25"));
    QVERIFY(reporter.reports.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

QTEST_GUILESS_MAIN(TestFrameRate)
#include "TestFrameRate.moc"
