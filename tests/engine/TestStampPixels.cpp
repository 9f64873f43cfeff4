#include "engine/FilterEscaping.h"
#include "engine/Placement.h"
#include "engine/StampCommand.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "platform/FontLocator.h"
#include "platform/MediaInspector.h"
#include "support/EncoderFixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

namespace {

constexpr int kRed = 0;

StampOptions whiteText(const QString& text) {
    StampOptions options;
    options.StampText = text;
    options.FontName = QStringLiteral("DejaVu Sans");
    options.FontSize = 24;
    options.FontColor = colorValue(255, 255, 255);
    return options;
}

// The first frame of `clip` with the stamp drawn as a run draws it, as RGB24.
QByteArray stampedFrame(const QString& clip, const StampOptions& options) {
    const StampRunConstants run{test::encoderPath(),
                                PlacementText(options.Position, StampLineCount(options.StampText)),
                                EscapeFontFile(FontFileFor(options.FontName)), options.FontSize};
    const StampSpans spans = StampSpansFor(options, clip, InspectMedia(clip));
    return test::decodeFrame(clip, StampFilter(run, options, spans, QStringLiteral("25")));
}

// The rows that hold a lit pixel, top to bottom: the text's height.
int litRows(const QByteArray& rgb, const QSize& size) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (quint8(rgb[(qsizetype(y) * size.width() + x) * 3 + kRed]) > 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// How many runs of lit columns, apart from each other, the picture holds.
int litColumnGroups(const QByteArray& rgb, const QSize& size) {
    int groups = 0;
    bool inGroup = false;
    for (int x = 0; x < size.width(); ++x) {
        bool lit = false;
        for (int y = 0; y < size.height() && !lit; ++y)
            lit = quint8(rgb[(qsizetype(y) * size.width() + x) * 3 + kRed]) > 128;
        if (lit && !inGroup)
            ++groups;
        inGroup = lit;
    }
    return groups;
}

} // namespace

class TestStampPixels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void longTextIsDrawnWhole_data();
    void longTextIsDrawnWhole();
    void portraitPatternIsDrawnWhole();
    void phoneVideoShownUprightIsFittedUpright();
    void shareOfTheHeightLooksAlike();
    void everyCharacterIsDrawn();

private:
    QString blackClip(const QString& name, const QSize& size);
    QTemporaryDir m_dir;
};

void TestStampPixels::initTestCase() {
    QVERIFY(!test::encoderPath().isEmpty());
}

QString TestStampPixels::blackClip(const QString& name, const QSize& size) {
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path))
        test::makeClip(path, QStringLiteral("color=c=black"), 1, size);
    return path;
}

void TestStampPixels::longTextIsDrawnWhole_data() {
    QTest::addColumn<QString>("position");
    for (const QString& position : positionNames())
        QTest::newRow(qPrintable(position)) << position;
}

void TestStampPixels::longTextIsDrawnWhole() {
    // Far wider and taller than the frame, with a large character at each end of its first
    // line: both show only when the whole text is drawn inside the frame.
    QFETCH(QString, position);
    QString text = QStringLiteral("W") + QString(80, QLatin1Char(' ')) + QStringLiteral("W");
    for (int line = 0; line < 14; ++line)
        text += QStringLiteral("\n ");
    StampOptions options = whiteText(text);
    options.Position = position;
    const QSize size(320, 240);
    const QByteArray frame = stampedFrame(blackClip(QStringLiteral("small.mp4"), size), options);
    QCOMPARE(frame.size(), qsizetype(size.width() * size.height() * 3));
    QCOMPARE(litColumnGroups(frame, size), 2);
}

void TestStampPixels::portraitPatternIsDrawnWhole() {
    // A pattern at 4 % of a tall frame's height is wider than the frame.
    StampOptions options = whiteText(QStringLiteral("{stem} portrait {elapsed} W"));
    options.StampKind = kPatternKind;
    options.FontSizePercent = 4;
    options.Position = QStringLiteral("Upper-left");
    options.BackgroundType = StampOptions::SolidBox;
    options.BoxColor = colorValue(255, 255, 255);
    const QSize size(180, 320);
    const QString clip = blackClip(QStringLiteral("clip_2_portrait.mp4"), size);
    const StampDrawing drawing = StampDrawingFor(options, clip, InspectMedia(clip));
    QVERIFY(drawing.shrink);
    QCOMPARE(drawing.shrink->chosenSize, 13);
    QVERIFY(drawing.shrink->fittedSize < 13);
    // The box is as wide as the text: it ends before the frame's right edge.
    const QByteArray frame = stampedFrame(clip, options);
    QVERIFY(test::channelMean(frame, size, QRect(0, 0, 4, 4), kRed) > 128);
    QVERIFY(test::channelMean(frame, size, QRect(size.width() - 1, 0, 1, 4), kRed) < 128);
}

void TestStampPixels::phoneVideoShownUprightIsFittedUpright() {
    // Stored across, shown upright: as a phone writes a portrait video.
    const QString across = blackClip(QStringLiteral("across.mp4"), QSize(320, 180));
    const QString upright = m_dir.filePath(QStringLiteral("upright.mp4"));
    QCOMPARE(QProcess::execute(test::encoderPath(),
                               {QStringLiteral("-v"), QStringLiteral("error"),
                                QStringLiteral("-nostdin"), QStringLiteral("-y"),
                                QStringLiteral("-i"), across, QStringLiteral("-c"),
                                QStringLiteral("copy"), QStringLiteral("-metadata:s:v:0"),
                                QStringLiteral("rotate=90"), upright}),
             0);
    // About 250 pixels wide: within the stored width, not the shown one.
    StampOptions options = whiteText(QStringLiteral("WWWWWWWWWWWWWW"));
    options.FontSize = 16;
    const StampDrawing drawing = StampDrawingFor(options, upright, InspectMedia(upright));
    QVERIFY(drawing.shrink);
    QCOMPARE(drawing.shrink->frame, QSize(180, 320));
    QVERIFY(!StampDrawingFor(options, across, InspectMedia(across)).shrink);
}

void TestStampPixels::shareOfTheHeightLooksAlike() {
    StampOptions options = whiteText(QStringLiteral("HHHH"));
    options.Position = QStringLiteral("Center");
    const QSize small(640, 360);
    const QSize large(3840, 2160);
    const QString smallClip = blackClip(QStringLiteral("640x360.mp4"), small);
    const QString largeClip = blackClip(QStringLiteral("3840x2160.mp4"), large);
    options.FontSizePercent = 4;
    const double smallShare = litRows(stampedFrame(smallClip, options), small) / 360.0;
    const double largeShare = litRows(stampedFrame(largeClip, options), large) / 2160.0;
    QVERIFY(smallShare > 0.02);
    // Within a pixel and a half of the small frame: the small text's rounding.
    QVERIFY2(qAbs(smallShare - largeShare) < 1.5 / 360,
             qPrintable(QStringLiteral("%1 against %2").arg(smallShare).arg(largeShare)));
    // The same size in points is another share on each.
    options.FontSizePercent = 0;
    const double smallPoints = litRows(stampedFrame(smallClip, options), small) / 360.0;
    const double largePoints = litRows(stampedFrame(largeClip, options), large) / 2160.0;
    QVERIFY(smallPoints > 4 * largePoints);
}

void TestStampPixels::everyCharacterIsDrawn() {
    // The chosen face has no Japanese; the stamp must equal the text drawn in a font that has.
    QProcess list;
    list.start(QStringLiteral("fc-list"),
               {QStringLiteral(":charset=65e5 672c"), QStringLiteral("file")});
    QVERIFY(list.waitForFinished(20000));
    QStringList covering;
    for (const QString& line :
         QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.trimmed().endsWith(QLatin1Char(':')))
            covering.append(line.trimmed().chopped(1));
    QVERIFY2(!covering.isEmpty(), "no font with Japanese is installed (scripts/setup.sh "
                                  "installs fonts-wqy-microhei)");
    const QString clip = blackClip(QStringLiteral("small.mp4"), QSize(320, 240));
    const StampOptions options = whiteText(QStringLiteral("日本 CAM"));
    const StampDrawing drawing = StampDrawingFor(options, clip, InspectMedia(clip));
    QVERIFY(drawing.font.coversText);
    QVERIFY(covering.contains(drawing.font.file));

    const QByteArray stamped = stampedFrame(clip, options);
    StampRunConstants run{test::encoderPath(), PlacementText(options.Position), {}, 24};
    const auto drawnIn = [&](const QString& fontFile) {
        run.escapedFontFile = EscapeFontFile(fontFile);
        return test::decodeFrame(clip, StampFilter(run, options,
                                                   {{EscapeStampText(options.StampText), {}, {}}},
                                                   QStringLiteral("25")));
    };
    QCOMPARE(stamped, drawnIn(drawing.font.file));
    // The chosen face alone draws empty boxes: another picture.
    QVERIFY(stamped != drawnIn(FontFileFor(options.FontName)));
}

QTEST_GUILESS_MAIN(TestStampPixels)
#include "TestStampPixels.moc"
