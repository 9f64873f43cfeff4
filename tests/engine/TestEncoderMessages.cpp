#include "engine/EncoderMessages.h"
#include "support/EncoderFixtures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

// What the real encoder says when it fails, and the line of it that tells why.
class TestEncoderMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void reasonOfARealFailure_data();
    void reasonOfARealFailure();
    void repeatedMessageNoteIsNoReason();

private:
    QTemporaryDir m_dir;
};

void TestEncoderMessages::initTestCase() {
    QVERIFY2(!test::encoderPath().isEmpty(), "ffmpeg is needed");
    // A codec that takes odd frame sizes wrote it; the default one for MP4 does not.
    QCOMPARE(
        test::runEncoder({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=321x241:rate=25"),
                          QStringLiteral("-frames:v"), QStringLiteral("3"), QStringLiteral("-c:v"),
                          QStringLiteral("mpeg4"), m_dir.filePath(QStringLiteral("odd.mkv"))}),
        0);
}

void TestEncoderMessages::reasonOfARealFailure_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("aboutOutput");
    QTest::newRow("the encoder refuses the frame size")
        << "odd.mkv"
        << "out.mp4"
        << "libx264: width not divisible by 2 (321x241)" << false;
    QTest::newRow("no such input") << "missing.mp4"
                                   << "out.mp4"
                                   << "%1/missing.mp4: No such file or directory" << false;
    QTest::newRow("no such output folder") << "odd.mkv"
                                           << "gone/out.avi"
                                           << "%1/gone/out.avi: No such file or directory" << true;
    QTest::newRow("success says nothing") << "odd.mkv"
                                          << "out.avi"
                                          << "" << false;
}

void TestEncoderMessages::reasonOfARealFailure() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, reason);
    QFETCH(bool, aboutOutput);
    reason.replace(QStringLiteral("%1"), m_dir.path());
    QByteArray errors;
    test::runEncoder({QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-i"),
                      m_dir.filePath(input), m_dir.filePath(output)},
                     nullptr, &errors);
    QCOMPARE(EncoderErrorLine(errors), reason);
    QCOMPARE(EncoderLineAbout(errors, m_dir.filePath(output)), aboutOutput ? reason : QString());
}

void TestEncoderMessages::repeatedMessageNoteIsNoReason() {
    // As the encoder ends on damaged frame data: the line that says what went wrong, then
    // its note that it said so more than once, then its generic close.
    const QByteArray errors = "[h264 @ 0x55d0c0a3c2c0] Invalid NAL unit size (1187 > 412).\n"
                              "[h264 @ 0x55d0c0a3c2c0] Error splitting the input into NAL units.\n"
                              "    Last message repeated 1 times\n"
                              "Conversion failed!\n";
    QCOMPARE(EncoderErrorLine(errors),
             QStringLiteral("h264: Error splitting the input into NAL units."));
}

QTEST_GUILESS_MAIN(TestEncoderMessages)
#include "TestEncoderMessages.moc"
