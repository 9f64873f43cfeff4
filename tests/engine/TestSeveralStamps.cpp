/*
 * Draws stamps onto real clips through the same filter graph that a run builds, then checks the
 * result by reading decoded pixels. filterFor builds run constants, text spans and picture drawing
 * from the inspected clip, and stampedFrame adds a select step so that one chosen frame comes back
 * as RGB24. Checks are channel means over areas, large pixel changes between two frames, the
 * output pixel format with a hash of an unstamped corner, and, for pictures that cannot be used,
 * matching problems from PictureProblem and FurtherStampsProblem together with a Failure from
 * DrawFurtherStamps. Test pictures are made with the encoder or written by hand into m_dir.
 */
#include "engine/FilterEscaping.h"
#include "engine/FurtherStamps.h"
#include "engine/PictureFile.h"
#include "engine/Placement.h"
#include "engine/StampCommand.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "platform/Failure.h"
#include "platform/FontLocator.h"
#include "platform/MediaInspector.h"
#include "support/EncoderFixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

namespace {

// The byte offset of each colour within an RGB24 pixel, as used by channelMean and by the pixel
// index in runningStampsRunSideBySide.
enum Channel { Red = 0, Green = 1, Blue = 2 };

// A channel's mean over an area of a frame must lie within [low, high].
struct AreaLook {
    // The area in frame pixels, which must lie inside kFrame.
    QRect area;
    int channel = Red;
    // The defaults, 0 to 255, accept any mean, so each look sets the bound it tests.
    double low = 0;
    double high = 255;
};

// The size of m_clip. The expected frame byte count and every area below assume it.
const QSize kFrame(320, 240);

// Every text stamp uses the same font, at size 40 unless a test changes it; other fields keep
// their defaults.
TextStamp textStamp(const QString& text, const QString& position, ColorValue color) {
    TextStamp stamp;
    stamp.StampText = text;
    stamp.Position = position;
    stamp.FontName = QStringLiteral("DejaVu Sans");
    stamp.FontSize = 40;
    stamp.FontColor = color;
    return stamp;
}

FurtherStamp furtherText(const TextStamp& text) {
    FurtherStamp stamp;
    stamp.text = text;
    return stamp;
}

// Options that draw `stamp` alone: the first stamp has no text.
StampOptions alone(const FurtherStamp& stamp) {
    StampOptions options;
    // An empty first text, so only the further stamp shows on the frame.
    options.StampText = QString();
    options.FurtherStamps = {stamp};
    return options;
}

FurtherStamp picture(const QString& file, const QString& position, double size, int opacity) {
    FurtherStamp stamp;
    stamp.kind = FurtherStamp::Picture;
    // In order: the file, its size as a percentage of the video's height, its opacity in percent,
    // and its position.
    stamp.picture = {file, size, opacity, position};
    return stamp;
}

// The filter graph a run draws every stamp of `options` on `clip` with.
QString filterFor(const QString& clip, const StampOptions& options) {
    // Built as a run builds it: the placement comes from the position and the number of text
    // lines, the font is escaped, and the font size is taken from the options.
    const StampRunConstants run{test::encoderPath(),
                                PlacementText(options.Position, StampLineCount(options.StampText)),
                                EscapeFontFile(FontFileFor(options.FontName)), options.FontSize};
    // One inspection feeds both the text spans and the picture drawing.
    const MediaFacts media = InspectMedia(clip);
    return StampFilter(run, options, StampSpansFor(options, clip, media), QStringLiteral("25"),
                       DrawFurtherStamps(options.FurtherStamps, clip, media));
}

// Frame `frame` of `clip` with every stamp of `options` drawn as a run draws them, as RGB24.
QByteArray stampedFrame(const QString& clip, const StampOptions& options, int frame) {
    // select keeps only frame n equal to `frame`. The comma is escaped with a backslash, so it is
    // not read as the start of the next filter.
    return test::decodeFrame(clip, filterFor(clip, options) +
                                       QStringLiteral(",select=eq(n\\,%1)").arg(frame));
}

} // namespace

Q_DECLARE_METATYPE(StampOptions)
Q_DECLARE_METATYPE(QList<AreaLook>)

class TestSeveralStamps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A 50-frame black clip, made once. Frame 37 in runningStampsRunSideBySide needs enough
    // frames.
    void initTestCase();
    void stampSetsReadBack_data();
    void stampSetsReadBack();
    void runningStampsRunSideBySide();
    void pictureKeepsTheVideosFormat_data();
    void pictureKeepsTheVideosFormat();
    void picturesThatCannotBeDrawn_data();
    void picturesThatCannotBeDrawn();

private:
    // A picture of one colour, through `filter` when one is given.
    QString makePicture(const QString& name, const QString& color, const QSize& size,
                        const QString& filter = {});
    // Write failures only warn; the test then fails at the first check that reads the file.
    QString writeFile(const QString& name, const QByteArray& content);
    QTemporaryDir m_dir;
    QString m_clip;
};

void TestSeveralStamps::initTestCase() {
    QVERIFY(!test::encoderPath().isEmpty());
    m_clip = m_dir.filePath(QStringLiteral("black.mp4"));
    test::makeClip(m_clip, QStringLiteral("color=c=black"), 50, kFrame);
}

QString TestSeveralStamps::makePicture(const QString& name, const QString& color, const QSize& size,
                                       const QString& filter) {
    const QString path = m_dir.filePath(name);
    // A lavfi colour source of the asked size supplies the one frame.
    QStringList arguments = {
        QStringLiteral("-v"),
        QStringLiteral("error"),
        QStringLiteral("-y"),
        QStringLiteral("-f"),
        QStringLiteral("lavfi"),
        QStringLiteral("-i"),
        QStringLiteral("color=c=%1:s=%2x%3").arg(color).arg(size.width()).arg(size.height())};
    // An optional filter, for example one that adds an alpha channel, runs before the frame is
    // written.
    if (!filter.isEmpty())
        arguments += {QStringLiteral("-vf"), filter};
    // Writes a single frame as a single image file; the format follows the file's extension.
    arguments += {QStringLiteral("-frames:v"),
                  QStringLiteral("1"),
                  QStringLiteral("-f"),
                  QStringLiteral("image2"),
                  QStringLiteral("-update"),
                  QStringLiteral("1"),
                  path};
    QByteArray errors;
    // The path is returned even on failure, so the warning, and then a failing check, tell what
    // went wrong.
    if (test::runEncoder(arguments, nullptr, &errors) != 0)
        qWarning("making %s failed: %s", qPrintable(path), errors.constData());
    return path;
}

QString TestSeveralStamps::writeFile(const QString& name, const QByteArray& content) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning("writing %s failed", qPrintable(path));
    return path;
}

void TestSeveralStamps::stampSetsReadBack_data() {
    QTest::addColumn<StampOptions>("options");
    QTest::addColumn<QList<AreaLook>>("looks");
    const ColorValue white = colorValue(255, 255, 255);
    const ColorValue green = colorValue(0, 255, 0);

    StampOptions corners;
    // Assigns through the TextStamp base, so the first stamp's fields are set while the rest of
    // StampOptions keeps its defaults.
    static_cast<TextStamp&>(corners) =
        textStamp(QStringLiteral("WW"), QStringLiteral("Upper-left"), white);
    corners.FurtherStamps = {
        furtherText(textStamp(QStringLiteral("WW"), QStringLiteral("Lower-right"), green))};
    // The white text lights red in the upper left. The green text lights green but not red in the
    // lower right. The two other corners stay dark.
    QTest::newRow("two texts in two corners")
        << corners
        << QList<AreaLook>{{{0, 0, 60, 40}, Red, 20, 255},
                           {{260, 200, 60, 40}, Green, 20, 255},
                           {{260, 200, 60, 40}, Red, 0, 10},
                           {{0, 200, 60, 40}, Green, 0, 5},
                           {{260, 0, 60, 40}, Red, 0, 5}};

    // A 60-pixel square whose left half is opaque green and right half clear, over the red
    // box of a large text in the same corner: the box shows through the clear half.
    const QString logo =
        makePicture(QStringLiteral("logo %d, it's [1]:a.png"), QStringLiteral("green"), {100, 100},
                    QStringLiteral("format=rgba,geq=r=0:g=255:b=0:a='if(lt(X,W/2),255,0)'"));
    // The logo's file name holds %, an apostrophe, brackets and a colon, so picture paths are
    // checked for escaping too.
    StampOptions overBox;
    static_cast<TextStamp&>(overBox) =
        textStamp(QStringLiteral("XXXX"), QStringLiteral("Upper-left"), colorValue(255, 0, 0));
    overBox.FontSize = 60;
    overBox.BackgroundType = TextStamp::SolidBox;
    overBox.BoxColor = colorValue(255, 0, 0);
    // 25 % of the 240 rows gives the 60-pixel square that the comment above describes.
    overBox.FurtherStamps = {picture(logo, QStringLiteral("Upper-left"), 25, 100)};
    // x 5 to 25 lies in the logo's opaque green half; x 36 to 56 lies in its clear half, where the
    // red box shows through.
    QTest::newRow("a logo with transparency over a text's box")
        << overBox
        << QList<AreaLook>{{{5, 5, 20, 40}, Green, 200, 255},
                           {{5, 5, 20, 40}, Red, 0, 40},
                           {{36, 5, 20, 40}, Red, 200, 255},
                           {{36, 5, 20, 40}, Green, 0, 40}};

    const QString whiteSquare =
        makePicture(QStringLiteral("white.jpg"), QStringLiteral("white"), {64, 64});
    // Centred at 50 % of the height, the picture is a 120-pixel square over the frame's middle,
    // and at 50 % opacity it is drawn half strength over black.
    const StampOptions halfSeen = alone(picture(whiteSquare, QStringLiteral("Center"), 50, 50));
    QTest::newRow("a picture at 50 % opacity")
        << halfSeen
        << QList<AreaLook>{{{130, 90, 60, 60}, Red, 105, 150}, {{0, 0, 60, 60}, Red, 0, 5}};

    // 50 % of 240 rows: a square of 120 pixels in the corner.
    const QString webp =
        makePicture(QStringLiteral("white.webp"), QStringLiteral("white"), {50, 50});
    const StampOptions shareOfHeight = alone(picture(webp, QStringLiteral("Upper-left"), 50, 100));
    QTest::newRow("a picture's size is a share of the video's height")
        << shareOfHeight
        << QList<AreaLook>{{{2, 2, 114, 114}, Red, 200, 255},
                           {{2, 124, 114, 100}, Red, 0, 10},
                           {{124, 2, 100, 114}, Red, 0, 10}};

    // Ten times as wide as tall at the whole height: as wide as the frame instead.
    const QString banner =
        makePicture(QStringLiteral("banner.png"), QStringLiteral("white"), {400, 40});
    // At full height the banner would be 2400 pixels wide, so it is fitted to the width instead:
    // 320 wide and 400:40 scaled gives 32 rows at the bottom of the frame.
    const StampOptions wide = alone(picture(banner, QStringLiteral("Lower-right"), 100, 100));
    QTest::newRow("a picture wider than the frame is kept inside it")
        << wide
        << QList<AreaLook>{{{0, 212, 40, 24}, Red, 200, 255},
                           {{280, 212, 40, 24}, Red, 200, 255},
                           {{0, 0, 320, 180}, Red, 0, 10}};

    // A drawing of 10 units, its left half green, drawn at half the video's height: a square
    // of 120 pixels whose right half lets the video through, its name no SVG's.
    const StampOptions drawing = alone(
        picture(writeFile(QStringLiteral("half green.logo"),
                          "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "width=\"10\" height=\"10\"><rect width=\"5\" height=\"10\" "
                          "fill=\"#00ff00\"/></svg>\n"),
                QStringLiteral("Upper-left"), 50, 100));
    QTest::newRow("an SVG drawing drawn at the size it takes")
        << drawing
        << QList<AreaLook>{{{2, 2, 56, 116}, Green, 200, 255},
                           {{62, 2, 56, 116}, Green, 0, 10},
                           {{2, 122, 116, 116}, Green, 0, 10}};

    // Text in a drawing is drawn in the fonts at hand.
    const StampOptions lettering = alone(
        picture(writeFile(QStringLiteral("name.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\">"
                          "<text x=\"0\" y=\"45\" font-family=\"DejaVu Sans\" font-size=\"50\" "
                          "fill=\"#ffffff\">WWW</text></svg>"),
                QStringLiteral("Lower-right"), 20, 100));
    // 20 % of 240 is 48 rows; at the drawing's 200:50 shape that makes it 192 wide in the lower
    // right, which is the area checked. The mean lies between the bounds because the letters cover
    // only part of it.
    QTest::newRow("an SVG drawing with text")
        << lettering
        << QList<AreaLook>{{{128, 192, 192, 48}, Red, 30, 220}, {{0, 0, 320, 180}, Red, 0, 5}};
}

void TestSeveralStamps::stampSetsReadBack() {
    QFETCH(StampOptions, options);
    QFETCH(QList<AreaLook>, looks);
    // Frame 0 is enough here, since none of these stamps change over time.
    const QByteArray frame = stampedFrame(m_clip, options, 0);
    QCOMPARE(frame.size(), qsizetype(kFrame.width() * kFrame.height() * 3));
    for (const AreaLook& look : looks) {
        // The mean of one channel over the area, taken from the RGB24 bytes of kFrame.
        const double mean = test::channelMean(frame, kFrame, look.area, look.channel);
        QVERIFY2(mean >= look.low && mean <= look.high,
                 qPrintable(QStringLiteral("channel %1 over (%2,%3 %4x%5) is %6, not %7 to %8")
                                .arg(look.channel)
                                .arg(look.area.x())
                                .arg(look.area.y())
                                .arg(look.area.width())
                                .arg(look.area.height())
                                .arg(mean)
                                .arg(look.low)
                                .arg(look.high)));
    }
}

void TestSeveralStamps::runningStampsRunSideBySide() {
    // A running clock in one corner and a pattern's frame number in the other: both change
    // from frame to frame, each in its own corner.
    StampOptions options;
    // Sets the first stamp as white in the lower left with no text of its own; the kind set two
    // lines down decides what it shows.
    static_cast<TextStamp&>(options) =
        textStamp(QString(), QStringLiteral("Lower-left"), colorValue(255, 255, 255));
    options.FontSize = 20;
    options.StampKind = 18;
    TextStamp pattern =
        textStamp(QStringLiteral("{frame}"), QStringLiteral("Upper-right"), colorValue(0, 255, 0));
    // Makes the second stamp a pattern, so "{frame}" stands for the current frame's number.
    pattern.StampKind = kPatternKind;
    options.FurtherStamps = {furtherText(pattern)};
    const QByteArray first = stampedFrame(m_clip, options, 0);
    // Frame 37 is far enough from frame 0 that both the clock and the number show different text.
    const QByteArray later = stampedFrame(m_clip, options, 37);
    const QRect clock(0, 200, 160, 40);
    const QRect number(220, 0, 100, 40);
    // These confirm each stamp is drawn in its own corner, and that the number is green, without
    // red.
    QVERIFY(test::channelMean(first, kFrame, clock, Red) > 5);
    QVERIFY(test::channelMean(first, kFrame, number, Green) > 3);
    QVERIFY(test::channelMean(first, kFrame, number, Red) < 3);
    // True if any byte in the area changes by more than 100 between the two frames. Pixel (x, y)
    // channel c sits at (y * 320 + x) * 3 + c.
    const auto differs = [&](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                for (int c = 0; c < 3; ++c) {
                    const qsizetype at = (qsizetype(y) * kFrame.width() + x) * 3 + c;
                    // Read as quint8, because char may be signed and bytes above 127 would
                    // otherwise come out negative.
                    if (qAbs(int(quint8(first[at])) - int(quint8(later[at]))) > 100)
                        return true;
                }
        return false;
    };
    QVERIFY2(differs(clock), "the clock stands still");
    QVERIFY2(differs(number), "the frame number stands still");
}

void TestSeveralStamps::pictureKeepsTheVideosFormat_data() {
    QTest::addColumn<QString>("format");
    // Covers 8- and 10-bit depth, three chroma layouts, and planar RGB.
    for (const char* format : {"yuv420p", "yuv420p10le", "yuv422p", "yuv444p", "gbrp"})
        QTest::newRow(format) << QString::fromLatin1(format);
}

void TestSeveralStamps::pictureKeepsTheVideosFormat() {
    // The frames leave the graph in the source's format and depth, as without a picture.
    QFETCH(QString, format);
    // The NUT container holds raw video in each of these formats.
    const QString clip = m_dir.filePath(format + QStringLiteral(".nut"));
    const QString result = m_dir.filePath(format + QStringLiteral("-stamped.nut"));
    const QString logo =
        makePicture(QStringLiteral("red.png"), QStringLiteral("red"), {40, 20}, {});
    // Makes 0.2 s of test pattern in the chosen format, stored uncompressed so the pixels can be
    // compared exactly.
    QCOMPARE(test::runEncoder({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc=s=320x240:d=0.2,format=") + format,
                               QStringLiteral("-c:v"), QStringLiteral("rawvideo"), clip}),
             0);
    StampOptions options;
    options.StampText = QStringLiteral("A");
    options.FontName = QStringLiteral("DejaVu Sans");
    // A centred picture at 50 % opacity, drawn together with the text "A".
    options.FurtherStamps = {picture(logo, QStringLiteral("Center"), 20, 50)};
    const QString filter = filterFor(clip, options);
    QByteArray errors;
    QCOMPARE(test::runEncoder({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                               QStringLiteral("-i"), clip, QStringLiteral("-vf"), filter,
                               QStringLiteral("-c:v"), QStringLiteral("rawvideo"), result},
                              nullptr, &errors),
             0);
    QProcess probe;
    // csv=p=0 prints only the pixel format's name, which is compared after trimming.
    probe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=pix_fmt"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                 result});
    // Waits up to 20 s for ffprobe to finish.
    QVERIFY(probe.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), format);
    // Away from the stamps every pixel is the source's: the frames were never converted.
    const auto corner = [](const QString& path) {
        // The hash of a 100x60 crop at the top left, away from the centred picture.
        return test::frameHashes({QStringLiteral("-i"), path, QStringLiteral("-vf"),
                                  QStringLiteral("crop=100:60:0:0")})
            .md5;
    };
    QCOMPARE(corner(result), corner(clip));
}

void TestSeveralStamps::picturesThatCannotBeDrawn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");
    // An empty content means no file is written, so the path does not exist.
    QTest::newRow("gone") << QStringLiteral("gone.png") << QByteArray()
                          << QStringLiteral("does not exist");
    QTest::newRow("no picture") << QStringLiteral("notes.png") << QByteArray("just some text")
                                << QStringLiteral("is no PNG, JPEG, WebP or SVG picture");
    // A folder that is named like a picture file.
    QTest::newRow("a folder") << QStringLiteral("folder.png") << QByteArray()
                              << QStringLiteral("cannot be read");
    QTest::newRow("a broken SVG drawing")
        << QStringLiteral("broken.svg")
        << QByteArray("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><rect")
        << QStringLiteral("cannot be read");
}

void TestSeveralStamps::picturesThatCannotBeDrawn() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    const QString path = m_dir.filePath(name);
    if (name == QStringLiteral("folder.png")) {
        QVERIFY(QDir().mkpath(path));
    } else if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // On failure, the message shows the actual problem text.
    QVERIFY2(PictureProblem(path).contains(problem), qPrintable(PictureProblem(path)));
    // The run's own check says the same before any file is begun.
    QVERIFY(
        FurtherStampsProblem({picture(path, QStringLiteral("Center"), 10, 100)}).contains(problem));
    // Drawing the same picture must throw Failure instead of building a graph.
    QVERIFY_THROWS_EXCEPTION(Failure,
                             DrawFurtherStamps({picture(path, QStringLiteral("Center"), 10, 100)},
                                               m_clip, InspectMedia(m_clip)));
}

// A QGuiApplication, as the window's: an SVG drawing's text needs its fonts.
QTEST_MAIN(TestSeveralStamps)
#include "TestSeveralStamps.moc"
