/*
 * Checks that the escaping used for stamp text and font paths changes nothing on the way into the
 * video. For each sample, one frame is drawn through StampFilter, with EscapeStampText and
 * EscapeFontFile, and compared byte for byte with a frame that drawtext draws when it reads the
 * raw text from a file with expansion switched off. initTestCase makes one gray 320x96 clip and
 * finds one font, so every render decodes the same input. The font-path rows copy the font into a
 * folder with an awkward name and compare against a copy at a plain path.
 */
#include "engine/FilterEscaping.h"
#include "engine/StampCommand.h"
#include "platform/FontLocator.h"
#include "support/EncoderFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

// The picture our filter draws must be exactly the one drawtext draws when it reads the same
// text from a file with expansion switched off: then every character reached the video as
// it was typed.
class TestFilterEscaping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void textReachesTheVideoUnchanged_data();
    void textReachesTheVideoUnchanged();
    void fontPathWithAwkwardCharacters_data();
    void fontPathWithAwkwardCharacters();

private:
    // Each helper returns one decoded RGB24 frame of m_clip, or an empty array if setting up
    // fails; the tests need both to give identical bytes for the same text.
    QByteArray renderOurs(const QString& text, const QString& fontFile);
    QByteArray renderReference(const QString& text, const QString& fontFile);

    // Holds the clip, the reference text file and the font copies; they go away with the test
    // object.
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_font;
};

void TestFilterEscaping::initTestCase() {
    QVERIFY2(!test::encoderPath().isEmpty(), "ffmpeg is needed");
    m_clip = m_dir.filePath(QStringLiteral("clip.mkv"));
    // The 320x96 frame size fixes the expected byte count, 320 * 96 * 3, checked below.
    test::makeClip(m_clip, QStringLiteral("color=c=gray"), 2, QSize(320, 96));
    m_font = FontFileFor(QStringLiteral("DejaVu Sans"));
    // Stops the whole case early when no font file is found, instead of failing every row.
    QVERIFY(QFile::exists(m_font));
}

QByteArray TestFilterEscaping::renderOurs(const QString& text, const QString& fontFile) {
    StampOptions options;
    // White, to match fontcolor=0xFFFFFF in the reference graph.
    options.FontColor = 0xFFFFFF;
    // Font size 20 matches fontsize=20 in the reference, and the font path goes through the same
    // escaping that a run uses.
    const StampRunConstants run{QString(), QString(), EscapeFontFile(fontFile), 20};
    // One span carrying the escaped text, at rate "25", which matches rate=25 in the reference.
    return test::decodeFrame(
        m_clip, StampFilter(run, options, {{EscapeStampText(text), {}, {}}}, QStringLiteral("25")));
}

QByteArray TestFilterEscaping::renderReference(const QString& text, const QString& fontFile) {
    // The reference reads its text from a file, so the text never passes through filter-graph
    // escaping. The same file is truncated and rewritten on each call.
    const QString textFile = m_dir.filePath(QStringLiteral("text.txt"));
    QFile file(textFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(text.toUtf8());
    file.close();
    return test::decodeFrame(
        m_clip,
        QStringLiteral("yadif=deint=interlaced,drawtext=fontfile=%1:textfile=%2:expansion=none:"
                       "rate=25:fontsize=20:fontcolor=0xFFFFFF")
            .arg(fontFile, textFile));
}

// Each row holds characters that mean something in filter syntax, and also non-ASCII text and
// spaces at the edges.
void TestFilterEscaping::textReachesTheVideoUnchanged_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "It's";
    QTest::newRow("colon and brackets") << "It's 10:30 [live]";
    QTest::newRow("comma and semicolon") << "a,b;c";
    // As C++ source this is C:\clips\a\\b, so a doubled backslash is tested as well as single
    // ones.
    QTest::newRow("backslashes") << "C:\\clips\\a\\\\b";
    QTest::newRow("percent") << "100%";
    // Without escaping, drawtext would expand this to a timestamp; here it must be drawn
    // literally.
    QTest::newRow("pts expansion") << "%{pts}";
    QTest::newRow("double quotes") << "say \"hi\"";
    QTest::newRow("non-ASCII") << QStringLiteral("Zürich café – 東京");
    QTest::newRow("leading and trailing spaces") << "  spaced  ";
    QTest::newRow("equals and quotes mixed") << "k='v':x=1";
    QTest::newRow("everything") << " '\\:[],;%{n}\"' ";
}

void TestFilterEscaping::textReachesTheVideoUnchanged() {
    QFETCH(QString, text);
    const QByteArray ours = renderOurs(text, m_font);
    QVERIFY(!ours.isEmpty());
    QCOMPARE(ours.size(), 320 * 96 * 3);
    QVERIFY(ours == renderReference(text, m_font));
    // Guards against an empty pass: if no text reached the video, both renders would be plain gray
    // and equal.
    QVERIFY(ours != renderOurs(QStringLiteral("x"), m_font));
}

void TestFilterEscaping::fontPathWithAwkwardCharacters_data() {
    QTest::addColumn<QString>("folderName");
    QTest::newRow("colon") << "fonts:here";
    QTest::newRow("apostrophe") << "Bob's fonts";
    QTest::newRow("brackets comma backslash") << "[a],b\\c;d";
}

void TestFilterEscaping::fontPathWithAwkwardCharacters() {
    QFETCH(QString, folderName);
    // The result of mkdir is not checked; a folder left over from an earlier run serves as well.
    QDir(m_dir.path()).mkdir(folderName);
    const QString awkward = m_dir.filePath(folderName + QStringLiteral("/face.ttf"));
    const QString plain = m_dir.filePath(QStringLiteral("plain.ttf"));
    // QFile::copy does not overwrite an existing file, and every row copies to this name again.
    QFile::remove(plain);
    QVERIFY(QFile::copy(m_font, awkward));
    QVERIFY(QFile::copy(m_font, plain));
    const QString text = QStringLiteral("Font test 123");
    const QByteArray ours = renderOurs(text, awkward);
    QCOMPARE(ours.size(), 320 * 96 * 3);
    // The reference loads the same font from a plain path, so equal frames show that the awkward
    // path reached the same file.
    QVERIFY(ours == renderReference(text, plain));
}

QTEST_GUILESS_MAIN(TestFilterEscaping)
#include "TestFilterEscaping.moc"
