/*
 * Runs the whole batch stamp on generated clips and checks that the result keeps every stream and
 * tag of its source. Audio must decode to the same samples, subtitles to the same text and copied
 * streams to the same packets, and the stamp must land only in its box on the chosen video stream.
 * PlanStreams is also tested without files, one container and stream kind at a time, for whether a
 * stream is copied, converted or left out and for the note saying so. Further tests cover an audio
 * file whose only picture is a cover, the naming rule that replaces an earlier result but keeps
 * any other file, and a short NUT clip. Every clip comes from the external encoder, and init gives
 * each test a fresh directory.
 */
#include "engine/BatchRun.h"
#include "engine/StreamPlan.h"
#include "platform/MediaInspector.h"
#include "support/EncoderFixtures.h"
#include "support/FileTree.h"
#include "support/ScriptedObserver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

namespace {

// The size of the green clip in the data rows. The frame read back from the stamped stream is cut
// up by this size, so the stamped stream must have it.
const QSize kSize(160, 120);
// Byte offsets of the channels within one rgb24 pixel.
constexpr int kRed = 0;
constexpr int kGreen = 1;
// The stamp's box, lower right, and a part of the picture far from it.
const QRect kStamp(kSize.width() - 10, kSize.height() - 10, 6, 6);
// Top left, far from the stamp, where the source's green must still show.
const QRect kAway(2, 2, 8, 6);

// Written into each source as its creation time; the result must carry the same value.
const QString kCreated = QStringLiteral("2020-01-02T03:04:05.000000Z");

QByteArray md5(const QByteArray& bytes) {
    // A hex digest, so two outputs compare as short strings.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// What the encoder writes from one stream of `path` with `arguments` as its output options.
QByteArray streamOutput(const QString& path, int stream, const QStringList& arguments) {
    QByteArray output;
    QByteArray errors;
    // The stream is picked by its absolute index in the file, and "-" sends the output to stdout,
    // where it is collected. On a failed run the result is the error text after a prefix, so the
    // encoder's messages show up in the comparison that fails.
    const int code =
        test::runEncoder(QStringList{QStringLiteral("-i"), path, QStringLiteral("-map"),
                                     QStringLiteral("0:%1").arg(stream)} +
                             arguments + QStringList{QStringLiteral("-")},
                         &output, &errors);
    return code == 0 ? output : QByteArray("failed: ") + errors;
}

// Decoded audio, subtitle text, or the packets themselves: what must match between a
// source stream and its copy.
QByteArray decodedAudio(const QString& path, int stream) {
    // Decoded to raw 16-bit samples and hashed, so the check compares the sound rather than the
    // bytes of the stream.
    return md5(streamOutput(path, stream, {QStringLiteral("-f"), QStringLiteral("s16le")}));
}

QByteArray subtitleText(const QString& path, int stream) {
    // Subtitles come back as SRT text, which also lets the caller look for the cue's words.
    return streamOutput(path, stream, {QStringLiteral("-f"), QStringLiteral("srt")});
}

QByteArray packets(const QString& path, int stream) {
    // Copies the packets without decoding and hashes them with the streamhash muxer, so any
    // changed byte in the stream fails.
    return streamOutput(path, stream,
                        {QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"),
                         QStringLiteral("streamhash"), QStringLiteral("-hash"),
                         QStringLiteral("md5")});
}

QString kindAndCodec(const StreamFacts& stream) {
    // Indexed by stream.kind, so the order here must follow the values of StreamFacts' kind; the
    // names are the ones the rows' expected lists use.
    static const char* const kinds[] = {"video", "audio",      "subtitle",
                                        "data",  "attachment", "other"};
    // An attached picture gets a mark, so a cover and a real video stream of the same codec do not
    // look alike.
    return QLatin1String(kinds[stream.kind]) + QLatin1Char(':') + stream.codec +
           (stream.attachedPicture ? QStringLiteral("(cover)") : QString());
}

QStringList names(const char* list) {
    // Skipping empty parts makes names("") an empty list.
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QStringList streamList(const MediaFacts& facts) {
    QStringList list;
    for (const StreamFacts& stream : facts.streams)
        list.append(kindAndCodec(stream));
    return list;
}

} // namespace

// Every stream and tag of a source reaches its result; a file that is not an earlier
// result is never replaced.
class TestStreamKeeping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void everyStreamAndTagKept_data();
    void everyStreamAndTagKept();
    void whatACcontainerCannotHold_data();
    void whatACcontainerCannotHold();
    void audioWithCoverIsNoVideo();
    void earlierResultReplacedOtherFileKept();
    void shortNutAccepted();

private:
    QString make(const QString& name, const QStringList& arguments);
    QString stamp(const QString& source, BatchResult* result = nullptr);

    // Remade in init, so each test starts in an empty directory and no file of one test can affect
    // the next.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestStreamKeeping::initTestCase() {
    // Stops the whole class at once, since almost every clip here comes from the encoder.
    QVERIFY2(!test::encoderPath().isEmpty(), "ffmpeg is needed");
}

void TestStreamKeeping::init() {
    m_dir.reset(new QTemporaryDir);
    // Inputs the rows refer to by name: a subtitle file, chapters, a cover, a font.
    QFile srt(m_dir->filePath(QStringLiteral("s.srt")));
    QVERIFY(srt.open(QIODevice::WriteOnly));
    // One cue from 0 to 0.6 s, inside the 0.8 s clips; its words are what the subtitle check looks
    // for.
    srt.write("1\n00:00:00,000 --> 00:00:00,600\nHello there\n");
    srt.close();
    QFile chapters(m_dir->filePath(QStringLiteral("chapters.txt")));
    QVERIFY(chapters.open(QIODevice::WriteOnly));
    // Two chapters in milliseconds, 0–400 and 400–800, which together cover the 0.8 s clips.
    chapters.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=400\ntitle=One\n"
                   "[CHAPTER]\nTIMEBASE=1/1000\nSTART=400\nEND=800\ntitle=Two\n");
    chapters.close();
    QFile font(m_dir->filePath(QStringLiteral("font.ttf")));
    QVERIFY(font.open(QIODevice::WriteOnly));
    // Not a real font: 300 bytes are enough to be attached and carried through as an attachment.
    font.write(QByteArray(300, 'f'));
    font.close();
    // A one-frame yellow 32×32 picture, used as the cover in later rows.
    QCOMPARE(
        test::runEncoder({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("color=c=yellow:s=32x32"), QStringLiteral("-frames:v"),
                          QStringLiteral("1"), m_dir->filePath(QStringLiteral("cover.png"))}),
        0);
}

QString TestStreamKeeping::make(const QString& name, const QStringList& arguments) {
    QStringList all;
    for (const QString& argument : arguments)
        all.append(QString(argument).replace(QStringLiteral("%DIR%"), m_dir->path()));
    const QString path = m_dir->filePath(name);
    all.append(path);
    QByteArray errors;
    // A failed make only warns; the test finds the failure when it inspects the file.
    if (test::runEncoder(all, nullptr, &errors) != 0)
        qWarning("%s", errors.constData());
    return path;
}

QString TestStreamKeeping::stamp(const QString& source, BatchResult* result) {
    // A scripted host that offers just this one source to the run.
    test::ScriptedObserver host({source});
    // Writes the result beside the source, which the name built below assumes.
    host.options.SaveToFolder = false;
    host.options.FontName = QStringLiteral("DejaVu Sans");
    host.options.FontSize = 16;
    // A red X on a red solid box, so the whole box is red and the pixel check does not depend on
    // the glyph's shape.
    host.options.StampText = QStringLiteral("X");
    host.options.BackgroundType = StampOptions::SolidBox;
    host.options.FontColor = colorValue(255, 0, 0);
    host.options.BoxColor = colorValue(255, 0, 0);
    BatchRun run(host, host.bar, host.reporter);
    // Blocks until the run ends or 60 seconds pass.
    const BatchResult done = host.runToEnd(run, std::chrono::seconds(60));
    if (result)
        *result = done;
    const QFileInfo info(source);
    // The name a result gets when nothing is in its way: cam.mp4 becomes cam_Stamped.mp4. When a
    // file that is not a result holds that name, the run writes elsewhere and the caller must read
    // BatchResult::renamed.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_Stamped.") +
                               info.suffix());
}

void TestStreamKeeping::everyStreamAndTagKept_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("make");
    // The streams the result holds, in order, and which of them are compared how.
    QTest::addColumn<QStringList>("streams");
    // The index of the video stream the stamp goes on. The next three columns list the stream
    // indices compared by decoded sound, by subtitle text and by packet hashes.
    QTest::addColumn<int>("stamped");
    QTest::addColumn<QList<int>>("audio");
    QTest::addColumn<QList<int>>("subtitles");
    QTest::addColumn<QList<int>>("copied");

    const QStringList green = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("color=c=green:s=160x120:r=25:d=0.8")};
    const QStringList tone = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("sine=f=440:d=0.8")};
    const QStringList tone2 = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=f=660:d=0.8")};
    const QStringList created = {QStringLiteral("-metadata"),
                                 QStringLiteral("creation_time=") + kCreated};
    // The leading -y lets the encoder overwrite an existing output without asking.
    auto args = [](std::initializer_list<QStringList> parts) {
        QStringList all = {QStringLiteral("-y")};
        for (const QStringList& part : parts)
            all += part;
        return all;
    };
    // The four inputs, each as a stream of the file.
    const QStringList firstFour = {
        QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-map"), QStringLiteral("1"),
        QStringLiteral("-map"), QStringLiteral("2"), QStringLiteral("-map"), QStringLiteral("3")};
    const QStringList h264 = {QStringLiteral("-c:v"), QStringLiteral("libx264"),
                              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};

    // The second audio stream's default flag is cleared, so the default-flag check sees one
    // default and one not. The chapters come back in MP4 as a fifth, data stream, which is
    // compared by packets too.
    QTest::newRow("mp4: two languages, subtitles, chapters")
        << "a.mp4"
        << args({green,
                 tone,
                 tone2,
                 {QStringLiteral("-i"), QStringLiteral("%DIR%/s.srt"), QStringLiteral("-i"),
                  QStringLiteral("%DIR%/chapters.txt")},
                 firstFour,
                 {QStringLiteral("-map_chapters"), QStringLiteral("4"), QStringLiteral("-c:a"),
                  QStringLiteral("aac"), QStringLiteral("-c:s"), QStringLiteral("mov_text"),
                  QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=eng"),
                  QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=deu"),
                  QStringLiteral("-disposition:a:1"), QStringLiteral("0")},
                 h264,
                 created})
        << names("video:h264,audio:aac,audio:aac,subtitle:mov_text,data:bin_data") << 0
        << QList<int>{1, 2} << QList<int>{3} << QList<int>{1, 2, 3, 4};
    // The attached font is stream 4; it is checked by kind, codec and tags but is not in the
    // copied list.
    QTest::newRow("mkv: mp3 in French, srt, an attached font")
        << "b.mkv"
        << args({green,
                 tone,
                 tone2,
                 {QStringLiteral("-i"), QStringLiteral("%DIR%/s.srt"), QStringLiteral("-attach"),
                  QStringLiteral("%DIR%/font.ttf"), QStringLiteral("-metadata:s:t"),
                  QStringLiteral("mimetype=application/x-truetype-font")},
                 firstFour,
                 {QStringLiteral("-c:a:0"), QStringLiteral("aac"), QStringLiteral("-c:a:1"),
                  QStringLiteral("libmp3lame"), QStringLiteral("-metadata:s:a:1"),
                  QStringLiteral("language=fra"), QStringLiteral("-c:s"), QStringLiteral("srt")},
                 h264,
                 created})
        << names("video:h264,audio:aac,audio:mp3,subtitle:subrip,attachment:ttf") << 0
        << QList<int>{1, 2} << QList<int>{3} << QList<int>{1, 2, 3};
    // With two video streams the first, the 160×120 green one, is stamped, and the 96×72 one must
    // be copied untouched.
    QTest::newRow("mkv: two video streams")
        << "c.mkv"
        << args({green,
                 {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=s=96x72:r=25:d=0.8"), QStringLiteral("-map"),
                  QStringLiteral("0"), QStringLiteral("-map"), QStringLiteral("1")},
                 h264,
                 created})
        << names("video:h264,video:h264") << 0 << QList<int>{} << QList<int>{} << QList<int>{1};
    // The default flag is moved to the second video stream. The expected stamped index is 1, the
    // green 160×120 stream, and stream 0 must be copied.
    QTest::newRow("mkv: the second video stream marked default")
        << "e.mkv"
        << args({{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=s=96x72:r=25:d=0.8")},
                 green,
                 {QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-map"),
                  QStringLiteral("1"), QStringLiteral("-disposition:v:0"), QStringLiteral("0"),
                  QStringLiteral("-disposition:v:1"), QStringLiteral("default")},
                 h264,
                 created})
        << names("video:h264,video:h264") << 1 << QList<int>{} << QList<int>{} << QList<int>{0};
    // The cover is the first input, yet the expected list has it last, as the made file holds it.
    // It must stay a cover and must not be taken for the video to stamp.
    QTest::newRow("mp4: a cover picture")
        << "d.mp4"
        << args({{QStringLiteral("-i"), QStringLiteral("%DIR%/cover.png")},
                 green,
                 tone,
                 {QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-map"),
                  QStringLiteral("1"), QStringLiteral("-map"), QStringLiteral("2"),
                  QStringLiteral("-c:v:0"), QStringLiteral("png"),
                  QStringLiteral("-disposition:v:0"), QStringLiteral("attached_pic"),
                  QStringLiteral("-c:v:1"), QStringLiteral("libx264"),
                  QStringLiteral("-pix_fmt:v:1"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
                  QStringLiteral("aac")},
                 created})
        << names("video:h264,audio:aac,video:png(cover)") << 0 << QList<int>{1} << QList<int>{}
        << QList<int>{1, 2};
}

void TestStreamKeeping::everyStreamAndTagKept() {
    QFETCH(QString, name);
    QFETCH(QStringList, make);
    QFETCH(QStringList, streams);
    QFETCH(int, stamped);
    QFETCH(QList<int>, audio);
    QFETCH(QList<int>, subtitles);
    QFETCH(QList<int>, copied);
    const QString source = this->make(name, make);
    // The made source is checked first, so a fixture the encoder built differently fails here and
    // not as a stamping fault.
    const MediaFacts before = InspectMedia(source);
    QVERIFY2(before.opened(), qPrintable(before.error));
    QCOMPARE(streamList(before), streams);

    BatchResult result;
    const QString output = stamp(source, &result);
    // The failure message is the first failure's reason, if there is one.
    QVERIFY2(result.allStamped(),
             qPrintable(result.failures.isEmpty() ? QString() : result.failures[0].reason));
    // No notes: every stream here fits its own container, so none was converted or left out.
    QVERIFY(result.notes.isEmpty());
    const MediaFacts after = InspectMedia(output);
    // The result is recognised as an earlier result, which the naming test relies on.
    QVERIFY(after.isResult);
    QCOMPARE(streamList(after), streams);
    QCOMPARE(after.videoStream, stamped);
    // Tags: the container's creation time, every stream's tags but the encoder's name,
    // dispositions and chapters.
    QCOMPARE(after.creationTime, before.creationTime);
    QVERIFY(after.creationTime.has_value());
    QCOMPARE(after.chapterCount, before.chapterCount);
    // Streams keep their order, so index i names the same stream before and after.
    for (int i = 0; i < before.streams.size(); ++i) {
        QMap<QString, QString> tagsBefore = before.streams[i].tags;
        QMap<QString, QString> tagsAfter = after.streams[i].tags;
        // These tags are dropped from both sides, so they alone may differ; every other tag must
        // match.
        for (auto* tags : {&tagsBefore, &tagsAfter}) {
            tags->remove(QStringLiteral("encoder"));
            tags->remove(QStringLiteral("ENCODER"));
            tags->remove(QStringLiteral("DURATION"));
            tags->remove(QStringLiteral("handler_name"));
            tags->remove(QStringLiteral("vendor_id"));
        }
        QCOMPARE(tagsAfter, tagsBefore);
        QCOMPARE(after.streams[i].isDefault, before.streams[i].isDefault);
    }
    for (int stream : audio)
        QCOMPARE(decodedAudio(output, stream), decodedAudio(source, stream));
    for (int stream : subtitles) {
        QCOMPARE(subtitleText(output, stream), subtitleText(source, stream));
        QVERIFY(subtitleText(output, stream).contains("Hello there"));
    }
    for (int stream : copied)
        QCOMPARE(packets(output, stream), packets(source, stream));
    // The stamp is on the stamped stream, and only where it belongs.
    const QString select = QStringLiteral("-map");
    QByteArray frame;
    // Reads the first frame of the stamped stream as rgb24 bytes, which channelMean cuts up as a
    // kSize picture.
    QVERIFY(
        test::runEncoder({QStringLiteral("-i"), output, select, QStringLiteral("0:%1").arg(stamped),
                          QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                          QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                          QStringLiteral("rgb24"), QStringLiteral("-")},
                         &frame) == 0);
    // In the box the red channel is high and the green low: the red stamp covers the green source
    // there.
    QVERIFY(test::channelMean(frame, kSize, kStamp, kRed) > 200);
    QVERIFY(test::channelMean(frame, kSize, kStamp, kGreen) < 60);
    // Away from the box the green source still shows, so the stamp did not spread over the
    // picture.
    QVERIFY(test::channelMean(frame, kSize, kAway, kGreen) > 100);
}

void TestStreamKeeping::whatACcontainerCannotHold_data() {
    QTest::addColumn<QString>("container");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("codecAfter");
    QTest::addColumn<QString>("note");
    // Each row gives a container, one non-video stream's kind and codec, and the action, codec and
    // note PlanStreams must give it. The note is empty when the stream is copied, and it names the
    // stream by its index, 1 here.
    QTest::newRow("gpmd data in MP4")
        << "mp4" << int(StreamFacts::Data) << "gpmd" << int(PlannedStream::LeaveOut) << "gpmd"
        << "data stream 1 (gpmd) left out: MP4 cannot hold it";
    QTest::newRow("SRT in MP4") << "mp4" << int(StreamFacts::Subtitle) << "subrip"
                                << int(PlannedStream::Convert) << "mov_text"
                                << "subtitle stream 1 (subrip) converted to mov_text: MP4 "
                                   "cannot hold it";
    QTest::newRow("mov_text in Matroska")
        << "matroska" << int(StreamFacts::Subtitle) << "mov_text" << int(PlannedStream::Convert)
        << "subrip"
        << "subtitle stream 1 (mov_text) converted to subrip: Matroska cannot hold it";
    QTest::newRow("font in MP4") << "mp4" << int(StreamFacts::Attachment) << "ttf"
                                 << int(PlannedStream::LeaveOut) << "ttf"
                                 << "attachment 1 (ttf) left out: MP4 cannot hold it";
    QTest::newRow("font in Matroska")
        << "matroska" << int(StreamFacts::Attachment) << "ttf" << int(PlannedStream::Copy) << "ttf"
        << "";
    QTest::newRow("AAC in WebM") << "webm" << int(StreamFacts::Audio) << "aac"
                                 << int(PlannedStream::Convert) << "opus"
                                 << "audio stream 1 (aac) converted to opus: WebM cannot hold it";
    QTest::newRow("PCM in MP4") << "mp4" << int(StreamFacts::Audio) << "pcm_s16le"
                                << int(PlannedStream::Convert) << "aac"
                                << "audio stream 1 (pcm_s16le) converted to aac: MP4 cannot "
                                   "hold it";
    QTest::newRow("AAC in MP4") << "mp4" << int(StreamFacts::Audio) << "aac"
                                << int(PlannedStream::Copy) << "aac"
                                << "";
    QTest::newRow("SRT in AVI") << "avi" << int(StreamFacts::Subtitle) << "subrip"
                                << int(PlannedStream::LeaveOut) << "subrip"
                                << "subtitle stream 1 (subrip) left out: AVI cannot hold it";
}

void TestStreamKeeping::whatACcontainerCannotHold() {
    QFETCH(QString, container);
    QFETCH(int, kind);
    QFETCH(QString, codec);
    QFETCH(int, action);
    QFETCH(QString, codecAfter);
    QFETCH(QString, note);
    // Built by hand with no file: a video stream at index 0 and the row's stream at index 1.
    MediaFacts source;
    source.videoStream = 0;
    StreamFacts video;
    video.kind = StreamFacts::Video;
    video.codec = QStringLiteral("h264");
    StreamFacts other;
    other.index = 1;
    other.kind = StreamFacts::Kind(kind);
    other.codec = codec;
    source.streams = {video, other};
    const StreamPlan plan = PlanStreams(source, container, QStringLiteral("h264"));
    QCOMPARE(plan.streams.size(), 2);
    // The video stream is planned as Stamp whatever the other stream is.
    QCOMPARE(plan.streams[0].action, PlannedStream::Stamp);
    QCOMPARE(int(plan.streams[1].action), action);
    QCOMPARE(plan.streams[1].codec, codecAfter);
    QCOMPARE(plan.streams[1].note, note);
    // notes() gathers the non-empty notes, so a copied stream adds none.
    QCOMPARE(plan.notes(), note.isEmpty() ? QStringList() : QStringList{note});
}

void TestStreamKeeping::audioWithCoverIsNoVideo() {
    // An audio track with a PNG cover marked attached_pic, so the file's only video stream is a
    // picture.
    const QString source = make(
        QStringLiteral("song.mp4"),
        {QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=d=0.5"), QStringLiteral("-i"),
         m_dir->filePath(QStringLiteral("cover.png")), QStringLiteral("-map"), QStringLiteral("0"),
         QStringLiteral("-map"), QStringLiteral("1"), QStringLiteral("-c:a"), QStringLiteral("aac"),
         QStringLiteral("-c:v"), QStringLiteral("png"), QStringLiteral("-disposition:v"),
         QStringLiteral("attached_pic")});
    QCOMPARE(streamList(InspectMedia(source)),
             (QStringList{QStringLiteral("audio:aac"), QStringLiteral("video:png(cover)")}));
    BatchResult result;
    const QString output = stamp(source, &result);
    // The cover is no video to stamp, so the run fails this file with one reason and writes no
    // result.
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].reason, QStringLiteral("no video stream"));
    QVERIFY(!QFile::exists(output));
}

void TestStreamKeeping::earlierResultReplacedOtherFileKept() {
    const QString source =
        make(QStringLiteral("cam.mp4"),
             {QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
              QStringLiteral("-i"), QStringLiteral("color=c=green:s=160x120:d=0.4"),
              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
    const QString expected = m_dir->filePath(QStringLiteral("cam_Stamped.mp4"));
    // A file of the user's under the result's name: it stays as it is.
    QVERIFY(QFile::copy(source, expected));
    const QByteArray theirs = test::fileDigest(expected);
    BatchResult first;
    stamp(source, &first);
    QVERIFY(first.allStamped());
    QCOMPARE(test::fileDigest(expected), theirs);
    // The run moved around the taken name to the next one, _2, and reports that in renamed.
    QCOMPARE(first.renamed.size(), 1);
    const QString result = first.renamed[0].output;
    QCOMPARE(QFileInfo(result).fileName(), QStringLiteral("cam_Stamped_2.mp4"));
    QVERIFY(InspectMedia(result).isResult);
    QVERIFY(!InspectMedia(expected).isResult);

    // The user's file moved away, the earlier result at the name is replaced by the next.
    QVERIFY(QFile::remove(expected));
    // Now the name holds an earlier result.
    QVERIFY(QFile::rename(result, expected));
    QFile::setPermissions(expected, QFile::ReadOwner | QFile::WriteOwner);
    // Resizing to its own size keeps the content; success shows the file can be opened for
    // writing.
    QVERIFY(QFile::resize(expected, QFileInfo(expected).size()));
    BatchResult second;
    stamp(source, &second);
    QVERIFY(second.allStamped());
    // An earlier result is replaced at its own name, so nothing is renamed.
    QVERIFY(second.renamed.isEmpty());
    QVERIFY(InspectMedia(expected).isResult);
    // The _2 file was moved to the plain name above, and the second run did not make it again.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("cam_Stamped_2.mp4"))));
}

void TestStreamKeeping::shortNutAccepted() {
    // One second, 25 frames, H.264 with frames held back for reordering: the file starts
    // late and a length read without its start looks short.
    const QString source = make(
        QStringLiteral("one.nut"),
        {QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=s=64x48:r=25:d=1"), QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-frames:v"), QStringLiteral("25")});
    BatchResult result;
    const QString output = stamp(source, &result);
    QVERIFY2(result.allStamped(),
             qPrintable(result.failures.isEmpty() ? QString() : result.failures[0].reason));
    // All 25 frames must reach the result; a length read too short would cut some off.
    QCOMPARE(test::frameCount(output), 25);
}

QTEST_GUILESS_MAIN(TestStreamKeeping)
#include "TestStreamKeeping.moc"
