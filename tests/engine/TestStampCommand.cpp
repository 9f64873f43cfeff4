/*
 * Checks the pieces that turn stamp options into an encoder command line: drawtext placement
 * expressions, colour text, the output file name, argument order and quoting, the switch to a
 * filter script, and the escaping of stamp text. Each data function fills a table whose rows feed
 * the test of the same name through QFETCH and QTEST. targetFor builds one fixed stream plan that
 * twoForms, argumentsStandAsBuilt and longFilterGoesIntoAScript each pass to BuildStampCommand, so
 * their expected maps and per-stream codec options follow from that plan. Only the folder test
 * creates real files, in a temporary folder; the other tests work on strings alone.
 */
#include "engine/ColorValue.h"
#include "engine/FilterEscaping.h"
#include "engine/OutputPath.h"
#include "engine/Placement.h"
#include "engine/StampCommand.h"
#include "platform/ShellQuoting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

// Lets PathStyle values sit in a QTest data column, which outputPath_data needs for its style
// column.
Q_DECLARE_METATYPE(orvelle::PathStyle)

class TestStampCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
    void colorToHex_data();
    void colorToHex();
    void outputPath_data();
    void outputPath();
    void outputNeverNamesTheSourceWrittenAnotherWay_data();
    void outputNeverNamesTheSourceWrittenAnotherWay();
    void twoForms_data();
    void twoForms();
    void argumentsStandAsBuilt();
    void longFilterGoesIntoAScript();
    void escapingOfTheReadableExample();
};

// Each row gives a position name, the stamp's line count and the exact option text PlacementText
// returns. The comma inside max() is backslash-escaped so the filter graph does not split on it.
// Upper-left adds no x or y at all, and a name in another letter case or an empty name gives the
// same empty text, so names match only as written.
void TestStampCommand::placement_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Upper-left") << "Upper-left" << 1 << "";
    QTest::newRow("Upper-right") << "Upper-right" << 1 << ":x=max(0\\,w-tw)";
    QTest::newRow("Lower-left") << "Lower-left" << 1 << ":y=max(0\\,h-1*lh)";
    QTest::newRow("Lower-right") << "Lower-right" << 1 << ":x=max(0\\,w-tw):y=max(0\\,h-1*lh)";
    QTest::newRow("Center-top") << "Center-top" << 1 << ":x=max(0\\,(w-tw)/2)";
    QTest::newRow("Center-left") << "Center-left" << 1 << ":y=max(0\\,h/2-2*lh/2)";
    QTest::newRow("Center-right") << "Center-right" << 1
                                  << ":x=max(0\\,w-tw):y=max(0\\,h/2-2*lh/2)";
    QTest::newRow("Center-bottom")
        << "Center-bottom" << 1 << ":x=max(0\\,(w-tw)/2):y=max(0\\,h-1*lh)";
    QTest::newRow("Center") << "Center" << 1 << ":x=max(0\\,(w-tw)/2):y=max(0\\,h/2-2*lh/2)";
    // A block of lines keeps its last line's foot on the bottom edge, its middle where one
    // line's is.
    QTest::newRow("three lines, bottom") << "Lower-left" << 3 << ":y=max(0\\,h-3*lh)";
    // For n lines the middle offset uses (n+1)*lh/2 and the bottom offset n*lh. With h=360, lh=30
    // and three lines, the middle gives y=180-60=120 and the bottom gives 360-90=270.
    QTest::newRow("three lines, middle") << "Center-left" << 3 << ":y=max(0\\,h/2-4*lh/2)";
    QTest::newRow("other letter case") << "lower-right" << 1 << "";
    QTest::newRow("empty") << "" << 1 << "";
}

// The line count goes in as the second argument; twoForms calls PlacementText with the name alone.
void TestStampCommand::placement() {
    QFETCH(QString, position);
    QFETCH(int, lines);
    QTEST(PlacementText(position, lines), "expected");
}

// The low byte is red and prints first, then green, then blue. 0xFF8000 has red 0x00, green 0x80
// and blue 0xFF, which gives 0080FF. Bits above the low 24 are dropped, so 0x80000005 gives
// 050000, and the hex digits are always upper case.
void TestStampCommand::colorToHex_data() {
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("expected");
    QTest::newRow("red") << quint32(255) << "FF0000";
    QTest::newRow("blue 255 green 128") << quint32(0xFF8000) << "0080FF";
    QTest::newRow("black") << quint32(0) << "000000";
    QTest::newRow("white") << quint32(16777215) << "FFFFFF";
    QTest::newRow("high byte ignored") << quint32(0x80000005) << "050000";
    QTest::newRow("lower-case digits never") << quint32(colorValue(0xab, 0xcd, 0xef)) << "ABCDEF";
}

void TestStampCommand::colorToHex() {
    QFETCH(quint32, color);
    QTEST(ColorToHex(color), "expected");
}

// With saveToFolder false the folder column is not read. A chosen folder other than the source's
// keeps the file name as it is. The source's own folder, with or without a trailing separator,
// gets _Stamped before the extension, as in the case with no folder. Only a point in the file name
// starts the extension, so D:\v.1\clip gains the suffix at its very end.
void TestStampCommand::outputPath_data() {
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("saveToFolder");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    const auto w = PathStyle::Windows;
    const auto p = PathStyle::Posix;
    QTest::newRow("chosen folder, trailing separator") << w << "D:\\v\\a.avi" << true << "E:\\out\\"
                                                       << "E:\\out\\a.avi";
    QTest::newRow("chosen folder is the source's") << w << "D:\\v\\a.avi" << true << "D:\\v"
                                                   << "D:\\v\\a_Stamped.avi";
    QTest::newRow("next to source") << w << "D:\\v\\clip.mp4" << false << "ignored"
                                    << "D:\\v\\clip_Stamped.mp4";
    QTest::newRow("network share") << w << "\\\\srv\\share\\a.mp4" << false << ""
                                   << "\\\\srv\\share\\a_Stamped.mp4";
    QTest::newRow("points in folder and name") << w << "D:\\v.1\\clip.final.mp4" << false << ""
                                               << "D:\\v.1\\clip.final_Stamped.mp4";
    QTest::newRow("no extension, point in folder") << w << "D:\\v.1\\clip" << false << ""
                                                   << "D:\\v.1\\clip_Stamped";
    QTest::newRow("no extension at all") << p << "/v/clip" << false << ""
                                         << "/v/clip_Stamped";
    QTest::newRow("posix next to source") << p << "/home/u/clip.mov" << false << ""
                                          << "/home/u/clip_Stamped.mov";
    QTest::newRow("posix chosen folder") << p << "/home/u/clip.mov" << true << "/out/"
                                         << "/out/clip.mov";
    QTest::newRow("posix same folder") << p << "/home/u/clip.mov" << true << "/home/u/"
                                       << "/home/u/clip_Stamped.mov";
}

void TestStampCommand::outputPath() {
    QFETCH(PathStyle, style);
    QFETCH(QString, source);
    QFETCH(bool, saveToFolder);
    QFETCH(QString, folder);
    QTEST(OutputPathFor(source, saveToFolder, folder, style), "expected");
}

// Each form names the temporary folder in another way: with a trailing dot segment, by going up
// and back down into it by its own name, or through a symlink to it.
void TestStampCommand::outputNeverNamesTheSourceWrittenAnotherWay_data() {
    QTest::addColumn<QString>("folderForm");
    QTest::newRow("dot segment") << "%1/.";
    QTest::newRow("doubled separator inside") << "%1/../%2";
    QTest::newRow("symlink") << "%1/link";
}

// A real file and a real link are made so these forms point at an actual folder. The output must
// still end in clip_Stamped.mp4, so OutputPathFor has to treat each written form as the source's
// own folder rather than compare the text.
void TestStampCommand::outputNeverNamesTheSourceWrittenAnotherWay() {
    QFETCH(QString, folderForm);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("clip.mp4"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("link"))));
    // %2 is filled with the temporary folder's own name, so %1/../%2 leads back into it.
    const QString folder = QString(folderForm)
                               .replace(QStringLiteral("%1"), dir.path())
                               .replace(QStringLiteral("%2"), QFileInfo(dir.path()).fileName());
    // No style is passed here, so the default PathStyle of OutputPathFor applies.
    const QString output = OutputPathFor(source, true, folder);
    QVERIFY2(output.endsWith(QStringLiteral("clip_Stamped.mp4")), qPrintable(output));
}

namespace {

// A source with its stamped video first, one audio stream copied and one converted.
StampTarget targetFor(const QString& output, const QString& container) {
    // Video is drawn on and re-encoded with libx264 at crf 20. Source 1 has no action set and is
    // mapped with no codec of its own, so the general -c copy covers it. Source 2 is re-encoded as
    // aac at 256k. Source 3 is LeaveOut and gets no -map. This is why twoForms expects options
    // only for output indexes 0 and 2.
    StampTarget target;
    target.output = output;
    target.container = container;
    target.video = {QStringLiteral("h264"),
                    QStringLiteral("libx264"),
                    {QStringLiteral("-crf"), QStringLiteral("20")}};
    PlannedStream video;
    video.action = PlannedStream::Stamp;
    video.kind = StreamFacts::Video;
    PlannedStream copied;
    copied.source = 1;
    copied.kind = StreamFacts::Audio;
    PlannedStream converted = copied;
    converted.source = 2;
    converted.action = PlannedStream::Convert;
    converted.encoder = QStringLiteral("aac");
    converted.encoderOptions = {QStringLiteral("-b"), QStringLiteral("256k")};
    PlannedStream dropped = copied;
    dropped.source = 3;
    dropped.action = PlannedStream::LeaveOut;
    target.streams.streams = {video, copied, converted, dropped};
    return target;
}

} // namespace

// Background 1 is the transparent form and 2 adds a box, so the two expected lines differ only by
// the box options after fontcolor. In order, the parts are the input, maps for sources 0 to 2 with
// metadata and chapters from input 0, deinterlacing then drawtext as one single-quoted argument,
// the per-stream encoders, and the output.
void TestStampCommand::twoForms_data() {
    QTest::addColumn<int>("background");
    QTest::addColumn<QString>("expected");
    const QString start = QStringLiteral("/usr/bin/ffmpeg -nostdin -loglevel error -y -i "
                                         "/v/clip.mp4 -map 0:0 -map 0:1 -map 0:2 -map_metadata 0 "
                                         "-map_chapters 0 -c copy -filter:0 ");
    const QString filter =
        QStringLiteral("'yadif=deint=interlaced,drawtext=fontfile=/f/Arial.ttf:text=Hello:rate=25:"
                       "x=max(0\\,w-tw):y=max(0\\,h-1*lh):fontsize=24:fontcolor=0xFFFFFF");
    const QString box = QStringLiteral(":boxcolor=0x000000@1:box=1");
    const QString end = QStringLiteral(
        "' -c:0 libx264 -crf:0 20 -fps_mode:0 passthrough -c:2 aac -b:2 256k -metadata "
        "'encoding_tool=Orvelle result' -f mp4 /v/clip_Stamped.mp4");
    QTest::newRow("transparent") << 1 << start + filter + end;
    QTest::newRow("box") << 2 << start + filter + box + end;
}

// Font colour 16777215 becomes 0xFFFFFF, and box colour 0 becomes 0x000000@1. The stamp span sets
// only its escaped text. The rate string 25 appears as rate=25, and the output is built next to
// the source as /v/clip_Stamped.mp4.
void TestStampCommand::twoForms() {
    QFETCH(int, background);
    StampOptions options;
    options.BackgroundType = background;
    options.FontColor = 16777215;
    options.BoxColor = 0;
    const StampRunConstants run{QStringLiteral("/usr/bin/ffmpeg"),
                                PlacementText(QStringLiteral("Lower-right")),
                                EscapeFontFile(QStringLiteral("/f/Arial.ttf")), 24};
    const QString source = QStringLiteral("/v/clip.mp4");
    const ProcessCommand command = BuildStampCommand(
        run, source, options, {{EscapeStampText(QStringLiteral("Hello")), {}, {}}},
        QStringLiteral("25"), targetFor(OutputPathFor(source, false, {}), QStringLiteral("mp4")));
    // In the expected lines, plain arguments stay bare, while the filter and the metadata value
    // holding a space are single-quoted.
    QTEST(ShellCommandLine(command), "expected");
}

// A source that begins with a dash and holds double quotes must stay one unchanged argument right
// after -i, at positions 4 and 5 behind -nostdin -loglevel error -y. An empty placement puts
// nothing between rate and fontsize. The matroska output gets no -movflags and ends the list as
// -f, container, path.
void TestStampCommand::argumentsStandAsBuilt() {
    StampOptions options;
    const StampRunConstants run{QStringLiteral("/usr/bin/ffmpeg"), QString(),
                                EscapeFontFile(QStringLiteral("/f/a.ttf")), 24};
    const QString source = QStringLiteral("/v/-odd \"name\".mp4");
    const ProcessCommand command = BuildStampCommand(
        run, source, options, {{EscapeStampText(QStringLiteral("x")), {}, {}}},
        QStringLiteral("25"), targetFor(QStringLiteral("/o/out"), QStringLiteral("matroska")));
    QCOMPARE(command.program, QStringLiteral("/usr/bin/ffmpeg"));
    QCOMPARE(command.arguments.mid(4, 2), (QStringList{QStringLiteral("-i"), source}));
    const qsizetype filter = command.arguments.indexOf(QStringLiteral("-filter:0")) + 1;
    QVERIFY(filter > 0);
    QVERIFY(command.arguments.at(filter).contains(QStringLiteral(":rate=25:fontsize=24")));
    QVERIFY(!command.arguments.contains(QStringLiteral("-movflags")));
    QCOMPARE(
        command.arguments.mid(command.arguments.size() - 3),
        (QStringList{QStringLiteral("-f"), QStringLiteral("matroska"), QStringLiteral("/o/out")}));
}

// 50000 colons, each escaped, make a filter too long to pass as one argument. The command must
// therefore name the target's filterScript path after -filter_script:0, and no argument may reach
// 1000 characters. NeedsFilterScript is checked on the same filter built by StampFilter alone.
void TestStampCommand::longFilterGoesIntoAScript() {
    StampOptions options;
    const StampRunConstants run{QStringLiteral("/usr/bin/ffmpeg"), QString(),
                                EscapeFontFile(QStringLiteral("/f/a.ttf")), 24};
    StampTarget target = targetFor(QStringLiteral("/o/out.mkv"), QStringLiteral("matroska"));
    target.filterScript = QStringLiteral("/tmp/x/stamp.filter");
    const ProcessCommand command =
        BuildStampCommand(run, QStringLiteral("/v/a.mkv"), options,
                          {{EscapeStampText(QString(50000, QLatin1Char(':'))), {}, {}}},
                          QStringLiteral("25"), target);
    QVERIFY(NeedsFilterScript(
        StampFilter(run, options, {{EscapeStampText(QString(50000, QLatin1Char(':'))), {}, {}}},
                    QStringLiteral("25"))));
    const qsizetype at = command.arguments.indexOf(QStringLiteral("-filter_script:0"));
    QVERIFY(at > 0);
    QCOMPARE(command.arguments.at(at + 1), target.filterScript);
    for (const QString& argument : command.arguments)
        QVERIFY(argument.size() < 1000);
}

// In the results the colon and the spaces carry two backslashes, the apostrophe three, the
// brackets one and the percent sign four.
void TestStampCommand::escapingOfTheReadableExample() {
    // Each reader removes one level: graph (\\ -> \), option value (\' -> '), expansion.
    QCOMPARE(EscapeStampText(QStringLiteral("It's 10:30 [live]")),
             QStringLiteral("It\\\\\\'s\\\\ 10\\\\:30\\\\ \\[live\\]"));
    QCOMPARE(EscapeStampText(QStringLiteral("50%")), QStringLiteral("50\\\\\\\\%"));
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestStampCommand)
#include "TestStampCommand.moc"
