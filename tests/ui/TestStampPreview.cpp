#include "engine/BatchRun.h"
#include "engine/PreviewCommand.h"
#include "engine/PreviewRenderer.h"
#include "support/EncoderFixtures.h"
#include "support/RecordingErrorReporter.h"
#include "support/ScriptedBatchHost.h"
#include "ui/StampPreview.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace orvelle;

namespace {

const QSize kSize(320, 240);

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB888);
}

// The picture the encoder draws for these choices, written and read back as a PNG file.
QImage expectedPicture(const StampOptions& options, const std::optional<QString>& subject,
                       const QString& folder) {
    test::RecordingErrorReporter reporter;
    const QString file = folder + QStringLiteral("/expected.png");
    const std::optional<ProcessCommand> command =
        BuildPreviewCommand(options, subject, file, reporter);
    if (!command)
        return {};
    QProcess encoder;
    encoder.start(command->program, command->arguments);
    if (!encoder.waitForFinished(20000) || encoder.exitCode() != 0)
        return {};
    return rgb(QImage(file));
}

} // namespace

class TestStampPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void drawsWhatTheRunDraws_data();
    void drawsWhatTheRunDraws();
    void neutralFrameWithoutVideos();
    void followsTheLatestChoice();
    void anAbandonedPictureNeverArrives();

private:
    QTemporaryDir m_dir;
    QString m_clip;
};

void TestStampPreview::initTestCase() {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // A Y4M result keeps every pixel, so a run's first frame can be compared with the preview.
    m_clip = m_dir.filePath(QStringLiteral("clip.y4m"));
    test::makeClip(m_clip, QStringLiteral("testsrc"), 5, kSize);
}

void TestStampPreview::drawsWhatTheRunDraws_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("box");
    QTest::newRow("own text") << 0 << "It's 10:30 [live]" << false;
    QTest::newRow("file name on a box") << 4 << "" << true;
    QTest::newRow("running date and time") << 17 << "" << true;
}

void TestStampPreview::drawsWhatTheRunDraws() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, box);
    StampOptions options;
    options.SaveToFolder = false;
    options.StampKind = kind;
    options.StampText = text;
    options.ShowMilliseconds = true;
    options.Position = QStringLiteral("Center");
    options.FontColor = colorValue(255, 255, 0);
    options.BackgroundType = box ? StampOptions::SolidBox : StampOptions::Transparent;
    StampPreview preview([&] { return options; }, [&] { return m_clip; });
    QSignalSpy shown(&preview, &StampPreview::shown);
    preview.refresh();
    QVERIFY(shown.wait(20000));

    test::ScriptedBatchHost host({m_clip});
    host.options = options;
    BatchRun(host).start();
    QString result = m_clip;
    result.replace(QStringLiteral(".y4m"), QStringLiteral("_Stamped.y4m"));
    const QByteArray firstFrame = test::decodeFrame(result);
    QCOMPARE(qsizetype(firstFrame.size()), qsizetype(kSize.width() * kSize.height() * 3));
    const QImage ran(reinterpret_cast<const uchar*>(firstFrame.constData()), kSize.width(),
                     kSize.height(), kSize.width() * 3, QImage::Format_RGB888);
    QCOMPARE(rgb(preview.picture()), ran);
    QFile::remove(result);
}

void TestStampPreview::neutralFrameWithoutVideos() {
    StampOptions options;
    options.StampKind = 17;
    StampPreview preview([&] { return options; }, [] { return std::nullopt; });
    QSignalSpy shown(&preview, &StampPreview::shown);
    preview.refresh();
    QVERIFY(shown.wait(20000));
    const QImage picture = rgb(preview.picture());
    QCOMPARE(picture.size(), QSize(1920, 1080));
    QCOMPARE(picture.pixelColor(5, 5), QColor(128, 128, 128));
    // With no video the running kind shows its name, as the stamp text box does.
    QCOMPARE(picture, expectedPicture(options, std::nullopt, m_dir.path()));
}

void TestStampPreview::followsTheLatestChoice() {
    StampOptions options;
    options.StampText = QStringLiteral("first");
    StampPreview preview([&] { return options; }, [&] { return m_clip; });
    QSignalSpy shown(&preview, &StampPreview::shown);
    preview.refresh(); // drawn at once; the window does not wait for it
    QVERIFY(preview.picture().isNull());
    options.StampText = QStringLiteral("second");
    preview.refresh(); // close behind: drawn after the pause, in place of the first
    options.StampText = QStringLiteral("third");
    preview.refresh();
    const QImage third = expectedPicture(options, m_clip, m_dir.path());
    QVERIFY(!third.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(rgb(preview.picture()), third, 20000);
    QVERIFY(shown.size() <= 2);
}

void TestStampPreview::anAbandonedPictureNeverArrives() {
    StampOptions options;
    test::RecordingErrorReporter reporter;
    options.StampText = QStringLiteral("old");
    const ProcessCommand old = *BuildPreviewCommand(options, m_clip, {}, reporter);
    options.StampText = QStringLiteral("new");
    const ProcessCommand latest = *BuildPreviewCommand(options, m_clip, {}, reporter);
    PreviewRenderer renderer;
    QSignalSpy rendered(&renderer, &PreviewRenderer::rendered);
    renderer.render(old);
    renderer.render(latest);
    QVERIFY(rendered.wait(20000));
    QTest::qWait(300);
    QCOMPARE(rendered.size(), 1);
    QImage picture;
    QVERIFY(picture.loadFromData(rendered.first().first().toByteArray(), "PPM"));
    QCOMPARE(rgb(picture), expectedPicture(options, m_clip, m_dir.path()));
}

QTEST_MAIN(TestStampPreview)
#include "TestStampPreview.moc"
