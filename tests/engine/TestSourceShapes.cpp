/*
 * Runs the stamping batch on media files made by the ffmpeg command-line encoder, and checks that
 * each result keeps the source's tags, chapter track, HDR descriptions, frame size, container and
 * codec. Each test makes a source in a fresh temporary folder through make. Some tests then
 * rewrite the source's MP4 boxes in memory through editFile, using appendInto or unknownLengths.
 * The test reads the source with InspectMedia and runs stamp, which drives a BatchRun against a
 * scripted observer and collects the output path, failures and notes into a Stamped. The output is
 * read back and compared with the source; dynamicHdrNamedInTheNotes only asks PlanFile for its
 * notes and encodes nothing.
 */
#include "engine/BatchRun.h"
#include "engine/FilePlan.h"
#include "platform/MediaInspector.h"
#include "support/EncoderFixtures.h"
#include "support/ScriptedObserver.h"
#include "support/StringLists.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace orvelle;

namespace {

// What one file's run gave: how it ended, where the result went, its notes.
struct Stamped {
    BatchResult result;
    // Path of the written result, taken from the last " Stamped: " file event; it stays empty if
    // no such event came.
    QString output;
    // Every failure reason joined end to end, so an empty string means the file went through
    // without failure.
    QString failure;
    QStringList notes;
};

// --- MP4 boxes, for sources shaped as phones and media tools write them ---

QByteArray be32(quint32 value) {
    // Four zero bytes are filled in place, most significant byte first, as every MP4 box size and
    // field is stored.
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray box(const QByteArray& type, const QByteArray& payload) {
    // A box is its total length, counting the 8 header bytes, then the four-character type, then
    // the payload. For example, a 12-byte payload gives the length 20.
    return be32(quint32(8 + payload.size())) + type + payload;
}

// An iTunes or QuickTime value: type 1 is UTF-8 text, 21 a signed integer.
QByteArray dataBox(quint32 type, const QByteArray& value) {
    // The payload is a 4-byte type indicator and a 4-byte locale of zero, then the raw value.
    return box("data", be32(type) + be32(0) + value);
}

// Where a box of `type` starts among the boxes in [from, to) of `file`; -1 where none.
qsizetype findBox(const QByteArray& file, qsizetype from, qsizetype to, const QByteArray& type) {
    while (from + 8 <= to) {
        // The size is read before the type so that a match still returns this box's start and not
        // its end.
        const quint32 size = qFromBigEndian<quint32>(file.constData() + from);
        if (file.mid(from + 4, 4) == type)
            return from;
        // A size below 8 cannot hold a header, and stepping by it would loop or run backwards, so
        // the walk stops there.
        if (size < 8)
            return -1;
        // Steps to the next sibling. For example, an ftyp of size 32 at offset 0 moves the walk to
        // offset 32, where a moov may start.
        from += size;
    }
    return -1;
}

// Puts `payload` at the end of the box reached by `path` ("moov/udta/meta/ilst") and makes
// every box on the way that much longer; the file's moov must come after its media data,
// so that no offset into the media moves.
bool appendInto(QByteArray& file, const QList<QByteArray>& path, const QByteArray& payload) {
    // The start of each box on the path, kept so that every enclosing length can be grown after
    // the insert.
    QList<qsizetype> starts;
    qsizetype from = 0;
    qsizetype to = file.size();
    for (const QByteArray& type : path) {
        const qsizetype at = findBox(file, from, to, type);
        if (at < 0)
            return false;
        starts.append(at);
        // Children start after the 8-byte header. An iTunes meta box also carries a 4-byte version
        // and flags before its children, which is why those 4 extra bytes are skipped.
        from = at + 8 + (type == "meta" ? 4 : 0);
        // The search for the next type is limited to this box's own bytes, so a same-named box
        // elsewhere in the file is never found.
        to = at + qFromBigEndian<quint32>(file.constData() + at);
    }
    // Inserted at the end of the innermost box, so no byte before it moves, and the sample offsets
    // into media data placed earlier stay valid.
    file.insert(to, payload);
    for (qsizetype start : starts) {
        const quint32 size = qFromBigEndian<quint32>(file.constData() + start);
        // Every box on the path grows by the same amount. For example, a 40-byte payload makes
        // moov, udta, meta and ilst each 40 bytes longer.
        qToBigEndian(quint32(size + payload.size()), file.data() + start);
    }
    return true;
}

// Reads the whole file, lets `edit` change the bytes, then writes them back over the file. It
// returns false if the file cannot be opened, the edit gives up, or the write is short.
bool editFile(const QString& path, const std::function<bool(QByteArray&)>& edit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    // The file is only truncated after the edit succeeds, so a failed edit leaves the source on
    // disk as it was.
    if (!edit(bytes) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// iTunes tags the MP4 muxer cannot write itself: sort names and a rating.
QByteArray itunesSortAndRating() {
    // The rating is a one-byte integer with type 21; the test expects the reader to report it as
    // "4".
    return box("soal", dataBox(1, "Album, The")) + box("soar", dataBox(1, "Band, The")) +
           box("rtng", dataBox(21, QByteArray(1, '\4')));
}

// A QuickTime key list at the top of the movie, as Android writes it.
QByteArray androidKeys() {
    const QList<QPair<QByteArray, QByteArray>> keys = {{"com.android.capture.fps", "240.000000"},
                                                       {"com.android.version", "14"}};
    // The keys box payload is a version and flags word of zero, then the number of keys.
    QByteArray names = be32(0) + be32(quint32(keys.size()));
    QByteArray values;
    for (int i = 0; i < keys.size(); ++i) {
        // Each key is an "mdta"-namespaced name. Its value goes into ilst under an item whose type
        // is the key's 1-based index, so the first key's value sits in an item typed 00 00 00 01.
        names += box("mdta", keys[i].first);
        values += box(be32(quint32(i + 1)), dataBox(1, keys[i].second));
    }
    // The handler payload is version and flags, a pre-defined zero, the handler type, then twelve
    // reserved zero bytes and an empty, null-terminated name.
    const QByteArray handler = box("hdlr", be32(0) + be32(0) + "mdta" + QByteArray(13, '\0'));
    // The top-level meta carries its own version and flags word before hdlr, keys and ilst.
    return box("meta", be32(0) + handler + box("keys", names) + box("ilst", values));
}

// The container's tags a user has: what the reader reports of the file itself left out.
QMap<QString, QString> usersTags(const MediaFacts& facts) {
    // Copied, so removing the reader's own keys leaves the caller's facts untouched. Comparing
    // these maps before and after stamping then compares only what the user put in.
    QMap<QString, QString> tags = facts.tags;
    for (const char* key : {"major_brand", "minor_version", "compatible_brands", "encoder",
                            "encoding_tool", "ORVELLE_RESULT", "creation_time"})
        tags.remove(QString::fromLatin1(key));
    return tags;
}

// Sets every length field of a fragmented MP4's header to all ones, as some cameras do;
// with `movieTimescale`, the movie header's time scale too.
bool unknownLengths(QByteArray& file, bool tracksToo, quint32 movieTimescale) {
    // Only the moov box found at the top level is changed. Boxes are edited in place, so no length
    // or offset in the file moves.
    const qsizetype moov = findBox(file, 0, file.size(), "moov");
    if (moov < 0)
        return false;
    const qsizetype moovEnd = moov + qFromBigEndian<quint32>(file.constData() + moov);
    const qsizetype mvhd = findBox(file, moov + 8, moovEnd, "mvhd");
    // The offsets below follow the version 0 header layout, with 32-bit times, so any other
    // version is refused.
    if (mvhd < 0 || file[mvhd + 8] != 0)
        return false;
    // In a version 0 mvhd the time scale sits 20 bytes in and the duration 24 bytes in. With 30000
    // as the scale, an all-ones duration would read as about 143,166 seconds if taken at face
    // value.
    qToBigEndian(movieTimescale, file.data() + mvhd + 20);
    qToBigEndian(quint32(0xFFFFFFFF), file.data() + mvhd + 24);
    if (!tracksToo)
        return true;
    // Walks each trak sibling inside moov, starting the next search at the end of the current one.
    for (qsizetype trak = findBox(file, moov + 8, moovEnd, "trak"); trak >= 0;) {
        const qsizetype trakEnd = trak + qFromBigEndian<quint32>(file.constData() + trak);
        const qsizetype tkhd = findBox(file, trak + 8, trakEnd, "tkhd");
        const qsizetype mdia = findBox(file, trak + 8, trakEnd, "mdia");
        if (tkhd < 0 || mdia < 0)
            return false;
        // A version 0 tkhd keeps its duration 28 bytes in, after the times, the track ID and a
        // reserved word.
        qToBigEndian(quint32(0xFFFFFFFF), file.data() + tkhd + 28);
        const qsizetype mdhd = findBox(
            file, mdia + 8, mdia + qFromBigEndian<quint32>(file.constData() + mdia), "mdhd");
        if (mdhd < 0)
            return false;
        // A version 0 mdhd keeps its duration 24 bytes in, as mvhd does.
        qToBigEndian(quint32(0xFFFFFFFF), file.data() + mdhd + 24);
        trak = findBox(file, trakEnd, moovEnd, "trak");
    }
    return true;
}

QString streamEntry(const QString& path, const QString& entry) {
    // Asks the probe for the named stream entries; when two entries are asked for, the answer
    // holds one per line.
    return test::probeFormat(path, QStringLiteral("stream=") + entry);
}

} // namespace

// Files shaped as phones, cameras, broadcasters and media tools write them come back as
// they went in, but for the stamp: tags of every kind, one chapter track, HDR10's
// descriptions, the exact size, the container and the codec family.
class TestSourceShapes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void tagsOfEveryKind_data();
    void tagsOfEveryKind();
    void oneChapterTrackAfterStampingTwice();
    void hdr10DescriptionsKept();
    void dynamicHdrNamedInTheNotes_data();
    void dynamicHdrNamedInTheNotes();
    void exactSize_data();
    void exactSize();
    void unknownHeaderLength_data();
    void unknownHeaderLength();
    void resultInTheSourcesContainer_data();
    void resultInTheSourcesContainer();
    void familyKeptAtLowRates_data();
    void familyKeptAtLowRates();
    void smallerIsSmaller_data();
    void smallerIsSmaller();
    void mp2InTransportStreamCopied();

private:
    // Creates `name` in the test's temporary folder by running the encoder with `arguments` and
    // the path last. Encoder errors are only logged, so the checks that follow are what fail.
    QString make(const QString& name, const QStringList& arguments);
    // Stamps the one source with a small fixed font and the text "X", writing next to the source
    // rather than to a folder. It waits up to three minutes for the run to end.
    Stamped stamp(const QString& source, int quality = StampOptions::LikeSource);

    // A new folder is made before each test, and the previous one goes away with the reset, so
    // files from one test never reach another.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestSourceShapes::initTestCase() {
    // Stops the whole run at once when no encoder is found, since every test builds its sources
    // with it.
    QVERIFY2(!test::encoderPath().isEmpty(), "ffmpeg is needed");
}

void TestSourceShapes::init() {
    m_dir.reset(new QTemporaryDir);
}

QString TestSourceShapes::make(const QString& name, const QStringList& arguments) {
    const QString path = m_dir->filePath(name);
    QByteArray errors;
    if (test::runEncoder(arguments + QStringList{path}, nullptr, &errors) != 0)
        qWarning("%s", errors.constData());
    return path;
}

Stamped TestSourceShapes::stamp(const QString& source, int quality) {
    test::ScriptedObserver host({source});
    host.options.SaveToFolder = false;
    host.options.FontName = QStringLiteral("DejaVu Sans");
    host.options.FontSize = 12;
    host.options.StampText = QStringLiteral("X");
    host.options.Quality = quality;
    // The observer is the host, the progress bar and the reporter at once, so all events of the
    // run land in its lists.
    BatchRun run(host, host.bar, host.reporter);
    Stamped stamped;
    stamped.result = host.runToEnd(run, std::chrono::minutes(3));
    for (const StampFailure& failure : stamped.result.failures)
        stamped.failure += failure.reason;
    for (const StampFailure& note : stamped.result.notes)
        stamped.notes.append(note.reason);
    for (const QString& event : host.fileEvents) {
        // The file event is expected to carry " Stamped: " followed by the output path. That
        // marker is 10 characters long, which is where the path is cut from.
        const qsizetype at = event.indexOf(QStringLiteral(" Stamped: "));
        if (at >= 0)
            stamped.output = event.mid(at + 10);
    }
    return stamped;
}

void TestSourceShapes::tagsOfEveryKind_data() {
    // Tags given to the encoder as -metadata arguments, each in "key=value" form.
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<bool>("androidKeys");
    QTest::addColumn<bool>("itunesExtras");
    // What the notes say: the tags named, or nothing.
    QTest::addColumn<QString>("note");
    QTest::newRow("iTunes tags the muxer writes")
        << test::strings({"title=Holiday", "comment=Beach", "artist=Me"}) << false << false << "";
    // Adding the sort names and rating means the result holds tags that only QuickTime keys can
    // carry, so the title goes over to keys too and the note names all four tags.
    QTest::newRow("iTunes sort names and rating")
        << test::strings({"title=Holiday"}) << false << true
        << "tags rating, sort_album, sort_artist, title kept as QuickTime keys, not iTunes tags: "
           "an MP4 holds tags of one kind, and rating, sort_album, sort_artist can only be keys";
    // Keys alone need no note, because the result stays in the one kind the source already used.
    QTest::newRow("a phone's QuickTime keys") << QStringList() << true << false << "";
    QTest::newRow("both kinds")
        << test::strings({"title=Holiday"}) << true << true
        << "tags rating, sort_album, sort_artist, title kept as QuickTime keys, not iTunes tags: "
           "an MP4 holds tags of one kind, and com.android.capture.fps, com.android.version, "
           "rating, sort_album, sort_artist can only be keys";
}

void TestSourceShapes::tagsOfEveryKind() {
    QFETCH(QStringList, tags);
    QFETCH(bool, androidKeys);
    QFETCH(bool, itunesExtras);
    QFETCH(QString, note);
    QStringList arguments = test::strings({"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=0.4",
                                           "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    for (const QString& tag : tags)
        arguments += {QStringLiteral("-metadata"), tag};
    // Something in the iTunes list, so that it exists to be added to.
    if (tags.isEmpty())
        arguments += test::strings({"-metadata", "title=x", "-metadata", "title="});
    const QString source = make(QStringLiteral("phone.mp4"), arguments);
    // The iTunes extras go inside moov/udta/meta/ilst, while the Android key list becomes a new
    // meta at the end of moov. If either insert finds no path, editFile fails.
    QVERIFY(editFile(source, [&](QByteArray& file) {
        if (itunesExtras &&
            !appendInto(file, {"moov", "udta", "meta", "ilst"}, itunesSortAndRating()))
            return false;
        return !androidKeys || appendInto(file, {"moov"}, ::androidKeys());
    }));
    const MediaFacts before = InspectMedia(source);
    QVERIFY2(before.opened(), qPrintable(before.error));
    // Taken from the source as the reader reports it, so the test compares the reader's view on
    // both sides rather than the arguments given.
    const QMap<QString, QString> expected = usersTags(before);
    QCOMPARE(expected.contains(QStringLiteral("com.android.capture.fps")), androidKeys);
    QCOMPARE(expected.contains(QStringLiteral("sort_album")), itunesExtras);
    QCOMPARE(expected.value(QStringLiteral("rating")),
             itunesExtras ? QStringLiteral("4") : QString());

    const Stamped stamped = stamp(source);
    QVERIFY2(stamped.failure.isEmpty(), qPrintable(stamped.failure));
    const MediaFacts after = InspectMedia(stamped.output);
    QVERIFY(after.isResult);
    // The stamped file must carry the result mark and exactly the user's tags of the source, with
    // nothing added or dropped.
    QCOMPARE(usersTags(after), expected);
    QCOMPARE(stamped.notes, note.isEmpty() ? QStringList() : QStringList{note});
}

void TestSourceShapes::oneChapterTrackAfterStampingTwice() {
    QFile chapters(m_dir->filePath(QStringLiteral("chapters.txt")));
    QVERIFY(chapters.open(QIODevice::WriteOnly));
    // Two chapters of 200 ms each on a 1/1000 time base, splitting the 0.4-second picture in half.
    chapters.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=200\ntitle=One\n"
                   "[CHAPTER]\nTIMEBASE=1/1000\nSTART=200\nEND=400\ntitle=Two\n");
    chapters.close();
    const QString source =
        make(QStringLiteral("talk.mp4"),
             test::strings({"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=0.4", "-i"}) +
                 QStringList{chapters.fileName()} +
                 test::strings({"-map", "0", "-map_chapters", "1", "-c:v", "libx264", "-pix_fmt",
                                "yuv420p"}));
    const MediaFacts before = InspectMedia(source);
    // The chapters show up as a second stream, a chapter track beside the video.
    QCOMPARE(before.streams.size(), 2);
    QVERIFY(before.streams[1].chapterTrack);
    const Stamped once = stamp(source);
    QVERIFY2(once.failure.isEmpty(), qPrintable(once.failure));
    QVERIFY(once.notes.isEmpty());
    // Stamping the result again checks that a second run does not add another chapter track. Each
    // output must still have two streams and two chapters.
    const Stamped twice = stamp(once.output);
    QVERIFY2(twice.failure.isEmpty(), qPrintable(twice.failure));
    for (const QString& path : {once.output, twice.output}) {
        const MediaFacts after = InspectMedia(path);
        QCOMPARE(after.streams.size(), 2);
        QCOMPARE(after.chapterCount, 2);
    }
}

void TestSourceShapes::hdr10DescriptionsKept() {
    // In the pictures only: the MP4 muxer writes no box for them.
    const QString display =
        QStringLiteral("G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,50)");
    const QString source =
        make(QStringLiteral("hdr10.mp4"),
             test::strings({"-f", "lavfi", "-i", "testsrc2=s=256x144:r=25:d=0.4", "-c:v", "libx265",
                            "-pix_fmt", "yuv420p10le", "-color_primaries", "bt2020", "-color_trc",
                            "smpte2084", "-colorspace", "bt2020nc", "-x265-params"}) +
                 QStringList{QStringLiteral("log-level=error:master-display=") + display +
                             QStringLiteral(":max-cll=1000,400")} +
                 test::strings({"-tag:v", "hvc1"}));
    const MediaFacts before = InspectMedia(source);
    QVERIFY2(before.opened(), qPrintable(before.error));
    // The mastering display and light levels are read from the pictures themselves, so the test
    // checks the encoder wrote them before relying on them.
    QCOMPARE(before.streams[0].masteringDisplay, display);
    QCOMPARE(before.streams[0].contentLight, QStringLiteral("1000,400"));

    const Stamped stamped = stamp(source);
    QVERIFY2(stamped.failure.isEmpty(), qPrintable(stamped.failure));
    QVERIFY(stamped.notes.isEmpty());
    const MediaFacts after = InspectMedia(stamped.output);
    QCOMPARE(after.streams[0].codec, QStringLiteral("hevc"));
    QCOMPARE(after.streams[0].masteringDisplay, display);
    QCOMPARE(after.streams[0].contentLight, QStringLiteral("1000,400"));
    // The 10-bit pixel format and the HDR transfer and primaries must come through with the
    // descriptions, or the picture would be shown with other colours.
    QCOMPARE(after.streams[0].pixelFormat, QStringLiteral("yuv420p10le"));
    QCOMPARE(streamEntry(stamped.output, QStringLiteral("color_transfer,color_primaries")),
             QStringLiteral("smpte2084\nbt2020"));
}

void TestSourceShapes::dynamicHdrNamedInTheNotes_data() {
    QTest::addColumn<bool>("dolbyVision");
    QTest::addColumn<bool>("hdr10Plus");
    QTest::addColumn<QStringList>("notes");
    const QString dv = QStringLiteral(
        "Dolby Vision metadata left out: it cannot be kept when the picture is encoded again");
    const QString plus = QStringLiteral(
        "HDR10+ metadata left out: it cannot be kept when the picture is encoded again");
    QTest::newRow("Dolby Vision") << true << false << QStringList{dv};
    QTest::newRow("HDR10+") << false << true << QStringList{plus};
    QTest::newRow("both") << true << true << QStringList{dv, plus};
    QTest::newRow("neither") << false << false << QStringList();
}

void TestSourceShapes::dynamicHdrNamedInTheNotes() {
    QFETCH(bool, dolbyVision);
    QFETCH(bool, hdr10Plus);
    QFETCH(QStringList, notes);
    // The facts are built by hand with only a video stream, so the plan's notes depend on nothing
    // but the two flags.
    MediaFacts source;
    source.container = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    source.videoStream = 0;
    StreamFacts video;
    video.kind = StreamFacts::Video;
    video.codec = QStringLiteral("hevc");
    video.pixelFormat = QStringLiteral("yuv420p10le");
    video.frameSize = QSize(64, 64);
    video.dolbyVision = dolbyVision;
    video.hdr10Plus = hdr10Plus;
    source.streams = {video};
    // Only the plan is made; nothing is encoded. The notes list Dolby Vision before HDR10+ when
    // both are set.
    QCOMPARE(PlanFile(source, QStringLiteral("/v/a_Stamped.mp4"), QStringLiteral("/v/.a"),
                      StampOptions::LikeSource)
                 .notes(),
             notes);
}

void TestSourceShapes::exactSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("make");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("codec");
    // Sources are capped at six frames, so each row checks a frame count of 6.
    const auto source = [](const QSize& size) {
        return QStringList{
            QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("testsrc=s=%1x%2:r=25").arg(size.width()).arg(size.height()),
            QStringLiteral("-frames:v"),
            QStringLiteral("6")};
    };
    // The sizes are odd in both directions, such as 321 by 241 and 161 by 121, so any rounding to
    // even sizes would show up.
    QTest::newRow("MPEG-4 in AVI")
        << "odd.avi" << source({321, 241}) + test::strings({"-c:v", "mpeg4"}) << QSize(321, 241)
        << "mpeg4";
    QTest::newRow("VP9 in WebM") << "odd.webm"
                                 << source({161, 121}) +
                                        test::strings({"-c:v", "libvpx-vp9", "-deadline",
                                                       "realtime", "-cpu-used", "8"})
                                 << QSize(161, 121) << "vp9";
    QTest::newRow("4:4:4 H.264 in MP4")
        << "odd.mp4"
        << source({321, 241}) + test::strings({"-c:v", "libx264", "-pix_fmt", "yuv444p"})
        << QSize(321, 241) << "h264";
    QTest::newRow("AV1 in Matroska")
        << "odd.mkv"
        << source({161, 121}) +
               test::strings({"-c:v", "libaom-av1", "-usage", "realtime", "-cpu-used", "8"})
        << QSize(161, 121) << "av1";
    // FFV1 has no encoder family of its own here: H.264 in full colour keeps the size.
    QTest::newRow("FFV1 4:2:0 in Matroska")
        << "ffv1.mkv" << source({161, 121}) + test::strings({"-c:v", "ffv1", "-pix_fmt", "yuv420p"})
        << QSize(161, 121) << "h264";
    QTest::newRow("MJPEG in MOV") << "odd.mov"
                                  << source({161, 121}) + test::strings({"-c:v", "mjpeg"})
                                  << QSize(161, 121) << "mjpeg";
}

void TestSourceShapes::exactSize() {
    QFETCH(QString, name);
    QFETCH(QStringList, make);
    QFETCH(QSize, size);
    QFETCH(QString, codec);
    const QString source = this->make(name, make);
    // Confirms the encoder kept the odd size before the result is held to it.
    QCOMPARE(test::frameSize(source), size);
    const Stamped stamped = stamp(source);
    QVERIFY2(stamped.failure.isEmpty(), qPrintable(stamped.failure));
    QCOMPARE(test::frameSize(stamped.output), size);
    QCOMPARE(test::frameCount(stamped.output), 6);
    QCOMPARE(InspectMedia(stamped.output).streams[0].codec, codec);
    // The picture is the source's, column for column: the stamp sits bottom right.
    const QByteArray before = test::decodeFrame(source);
    const QByteArray after = test::decodeFrame(stamped.output);
    QCOMPARE(after.size(), before.size());
    // The top-left third by half is compared, well away from the stamp. For 321 by 241 this is a
    // 107 by 120 rectangle, and each of three channel means may differ by less than 6.
    const QRect left(0, 0, size.width() / 3, size.height() / 2);
    for (int channel : {0, 1, 2})
        QVERIFY(qAbs(test::channelMean(after, size, left, channel) -
                     test::channelMean(before, size, left, channel)) < 6);
}

void TestSourceShapes::unknownHeaderLength_data() {
    QTest::addColumn<bool>("tracksToo");
    QTest::newRow("movie header") << false;
    QTest::newRow("movie and track headers") << true;
}

void TestSourceShapes::unknownHeaderLength() {
    QFETCH(bool, tracksToo);
    const QString source = make(
        QStringLiteral("action.mp4"),
        test::strings({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=30:d=2", "-f", "lavfi", "-i",
                       "sine=d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "15", "-c:a",
                       "aac", "-movflags", "frag_keyframe+empty_moov+default_base_moof"}));
    QVERIFY(
        editFile(source, [&](QByteArray& file) { return unknownLengths(file, tracksToo, 30000); }));
    const MediaFacts facts = InspectMedia(source);
    // The reader must treat the all-ones length as unknown rather than as a real length of many
    // hours; either no duration or one under 10 seconds passes.
    QVERIFY(!facts.durationSeconds || *facts.durationSeconds < 10);
    const Stamped stamped = stamp(source);
    QVERIFY2(stamped.failure.isEmpty(), qPrintable(stamped.failure));
    // Two seconds at 30 frames a second: every one of the 60 frames must reach the result, even
    // though the header gives no length.
    QCOMPARE(test::frameCount(stamped.output), 60);
}

void TestSourceShapes::resultInTheSourcesContainer_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("make");
    QTest::addColumn<QString>("result");
    // The reader of the result, as of the source.
    QTest::addColumn<QString>("demuxer");
    QTest::addColumn<QString>("note");
    const QStringList picture = test::strings(
        {"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=0.4", "-f", "lavfi", "-i", "sine=d=0.4"});
    // The MPEG-2 video and MP2 audio are written as a program stream. Its rows, named .ps, .mod
    // and .vob, must each come back under their own extension and be read as "mpeg".
    const QStringList programStream =
        picture + test::strings({"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"});
    QTest::newRow("MPEG-PS named .ps") << "dvd.ps" << programStream << "dvd_Stamped.ps"
                                       << "mpeg"
                                       << "";
    QTest::newRow("camcorder .mod") << "cam.mod" << programStream << "cam_Stamped.mod"
                                    << "mpeg"
                                    << "";
    QTest::newRow("DVD .vob") << "disc.vob" << programStream << "disc_Stamped.vob"
                              << "mpeg"
                              << "";
    const QStringList transport = picture + test::strings({"-c:v", "libx264", "-pix_fmt", "yuv420p",
                                                           "-c:a", "aac", "-f", "mpegts"});
    QTest::newRow("AVCHD .mts") << "avchd.mts" << transport << "avchd_Stamped.mts"
                                << "mpegts"
                                << "";
    QTest::newRow("Blu-ray .m2ts") << "bd.m2ts" << transport << "bd_Stamped.m2ts"
                                   << "mpegts"
                                   << "";
    const QStringList mp4 =
        picture + test::strings({"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    QTest::newRow(".3gp") << "phone.3gp" << mp4 + test::strings({"-f", "3gp"})
                          << "phone_Stamped.3gp"
                          << "mov,mp4,m4a,3gp,3g2,mj2"
                          << "";
    QTest::newRow(".m4v") << "film.m4v" << mp4 + test::strings({"-f", "ipod"}) << "film_Stamped.m4v"
                          << "mov,mp4,m4a,3gp,3g2,mj2"
                          << "";
    // Camera files under names of their own: low-resolution copies, QuickTime clips.
    QTest::newRow("MP4 named .lrv")
        << "gopro.lrv" << mp4 + test::strings({"-f", "mp4"}) << "gopro_Stamped.lrv"
        << "mov,mp4,m4a,3gp,3g2,mj2"
        << "";
    QTest::newRow("QuickTime named .cam")
        << "clip.cam" << mp4 + test::strings({"-f", "mov"}) << "clip_Stamped.cam"
        << "mov,mp4,m4a,3gp,3g2,mj2"
        << "";
    // No muxer writes this raw stream format, so the result falls back to Matroska. Its name gets
    // .mkv, and the note names the source's container.
    QTest::newRow("a reader with no writer")
        << "clip.xyz"
        << test::strings({"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=0.4", "-c:v", "mpeg2video",
                          "-f", "mpeg2video"})
        << "clip_Stamped.mkv"
        << "matroska,webm"
        << "written as Matroska, named clip_Stamped.mkv: no muxer writes the source's container "
           "(mpegvideo)";
}

void TestSourceShapes::resultInTheSourcesContainer() {
    QFETCH(QString, name);
    QFETCH(QStringList, make);
    QFETCH(QString, result);
    QFETCH(QString, demuxer);
    QFETCH(QString, note);
    const QString source = this->make(name, make);
    const Stamped stamped = stamp(source);
    QVERIFY2(stamped.failure.isEmpty(), qPrintable(stamped.failure));
    QCOMPARE(QFileInfo(stamped.output).fileName(), result);
    const MediaFacts after = InspectMedia(stamped.output);
    const MediaFacts before = InspectMedia(source);
    QCOMPARE(after.container, demuxer);
    // An MP4-family source must keep its major brand. For other containers both sides read as
    // empty and still match.
    QCOMPARE(after.tags.value(QStringLiteral("major_brand")),
             before.tags.value(QStringLiteral("major_brand")));
    // Only the number of streams is checked here, so every stream of the source must appear in the
    // result.
    QCOMPARE(after.streams.size(), before.streams.size());
    QCOMPARE(stamped.notes, note.isEmpty() ? QStringList() : QStringList{note});
}

void TestSourceShapes::familyKeptAtLowRates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("make");
    QTest::addColumn<QString>("codec");
    // Small old camera clips and mostly still recordings: rates under the encoders' own
    // default target.
    const QStringList still =
        test::strings({"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=1,hue=s=0", "-f", "lavfi",
                       "-i", "sine=d=1"});
    QTest::newRow("MPEG-4 AVI at 100 kb/s")
        << "old.avi" << still + test::strings({"-c:v", "mpeg4", "-b:v", "100k", "-c:a", "mp3"})
        << "mpeg4";
    QTest::newRow("MPEG-2 at 70 kb/s")
        << "old.mpg" << still + test::strings({"-c:v", "mpeg2video", "-b:v", "70k", "-c:a", "mp2"})
        << "mpeg2video";
    QTest::newRow("MPEG-1 at 80 kb/s")
        << "vcd.mpg" << still + test::strings({"-c:v", "mpeg1video", "-b:v", "80k", "-c:a", "mp2"})
        << "mpeg1video";
    QTest::newRow("MJPEG AVI at 150 kb/s")
        << "webcam.avi"
        << still + test::strings(
                       {"-c:v", "mjpeg", "-q:v", "31", "-pix_fmt", "yuvj420p", "-c:a", "pcm_s16le"})
        << "mjpeg";
    QTest::newRow("AV1 in Matroska")
        << "phone.mkv"
        << still + test::strings({"-c:v", "libsvtav1", "-preset", "12", "-c:a", "libopus"})
        << "av1";
    QTest::newRow("HEVC in MP4") << "phone.mp4"
                                 << still + test::strings({"-c:v", "libx265", "-x265-params",
                                                           "log-level=error", "-tag:v", "hvc1"})
                                 << "hevc";
}

void TestSourceShapes::familyKeptAtLowRates() {
    QFETCH(QString, name);
    QFETCH(QStringList, make);
    QFETCH(QString, codec);
    const QString source = this->make(name, make);
    // The source's codec is checked first, so a row only counts if the encoder produced the family
    // named.
    QCOMPARE(InspectMedia(source).streams[0].codec, codec);
    const Stamped stamped = stamp(source);
    QVERIFY2(stamped.failure.isEmpty(), qPrintable(stamped.failure));
    QCOMPARE(InspectMedia(stamped.output).streams[0].codec, codec);
    // One second at 25 frames a second gives 25 frames.
    QCOMPARE(test::frameCount(stamped.output), 25);
}

void TestSourceShapes::smallerIsSmaller_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codec");
    QTest::newRow("H.264") << "a.mp4" << test::strings({"-c:v", "libx264", "-b:v", "2M"});
    QTest::newRow("HEVC") << "b.mp4"
                          << test::strings({"-c:v", "libx265", "-b:v", "2M", "-x265-params",
                                            "log-level=error"});
    QTest::newRow("VP9") << "c.webm" << test::strings({"-c:v", "libvpx-vp9", "-b:v", "2M"});
    QTest::newRow("MPEG-4") << "d.avi" << test::strings({"-c:v", "mpeg4", "-b:v", "2M"});
}

void TestSourceShapes::smallerIsSmaller() {
    QFETCH(QString, name);
    QFETCH(QStringList, codec);
    // Added noise on every frame makes each picture hard to compress, so a smaller quality setting
    // has room to show in the file size.
    const QString source =
        make(name,
             test::strings({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=1,noise=alls=20:allf=t",
                            "-pix_fmt", "yuv420p"}) +
                 codec);
    const Stamped like = stamp(source, StampOptions::LikeSource);
    QVERIFY2(like.failure.isEmpty(), qPrintable(like.failure));
    const QString likeCopy = m_dir->filePath(QStringLiteral("like-") + name);
    // The first result is moved aside before the second run, so the second stamp of the same
    // source cannot land on it. Both files then exist at once to be compared.
    QVERIFY(QFile::rename(like.output, likeCopy));
    const Stamped smaller = stamp(source, StampOptions::Smaller);
    QVERIFY2(smaller.failure.isEmpty(), qPrintable(smaller.failure));
    // The smaller setting must save more than a tenth. For example, a 1,000,000-byte result at the
    // source's quality means the smaller one must stay under 900,000 bytes.
    QVERIFY2(QFileInfo(smaller.output).size() < QFileInfo(likeCopy).size() * 0.9,
             qPrintable(QStringLiteral("%1 vs %2")
                            .arg(QFileInfo(smaller.output).size())
                            .arg(QFileInfo(likeCopy).size())));
}

void TestSourceShapes::mp2InTransportStreamCopied() {
    const QString source =
        make(QStringLiteral("broadcast.ts"),
             test::strings({"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=0.6", "-f", "lavfi",
                            "-i", "sine=d=0.6", "-c:v", "mpeg2video", "-c:a", "mp2"}));
    const Stamped stamped = stamp(source);
    QVERIFY2(stamped.failure.isEmpty(), qPrintable(stamped.failure));
    QVERIFY(stamped.notes.isEmpty());
    const auto audioPackets = [](const QString& path) {
        QByteArray hashes;
        // Copies only the audio packets, untouched, into a hash of the stream, so equal output
        // means the audio was carried over without being encoded again.
        test::runEncoder({QStringLiteral("-i"), path, QStringLiteral("-map"), QStringLiteral("0:a"),
                          QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"),
                          QStringLiteral("streamhash"), QStringLiteral("-")},
                         &hashes);
        return hashes;
    };
    // The second stream of the result must still be MP2 audio in the transport stream.
    QCOMPARE(InspectMedia(stamped.output).streams[1].codec, QStringLiteral("mp2"));
    QCOMPARE(audioPackets(stamped.output), audioPackets(source));
    // Checks that the hash is not empty, so the match above cannot come from two empty outputs.
    QVERIFY(!audioPackets(source).isEmpty());
}

// Runs the tests without a GUI application, since none of them opens a window.
QTEST_GUILESS_MAIN(TestSourceShapes)
#include "TestSourceShapes.moc"
