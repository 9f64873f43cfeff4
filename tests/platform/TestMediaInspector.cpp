/*
 * Sample clips come from the support fixtures, which make them with the encoder and capture what
 * it prints about them. Beyond matching the encoder's own description, the cases check the facts
 * read from a known clip and creation-time tags converted to UTC. They also cover files that
 * cannot be opened, special files refused by type before any open, and four threads inspecting the
 * same files at once. m_dir is shared by the cases in a run, so each case uses its own file names.
 */
#include "platform/MediaInspector.h"
#include "support/EncoderFixtures.h"
#include "support/SampleMedia.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <memory>
#include <sys/stat.h>
#include <vector>

using namespace orvelle;

// Opens real files made by the encoder and holds what we read against what it prints.
class TestMediaInspector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void descriptionIsTheEncoders_data();
    void descriptionIsTheEncoders();
    void facts();
    void creationTime_data();
    void creationTime();
    void unopenableFiles_data();
    void unopenableFiles();
    void twoThreadsAtOnce();
    void specialFilesAreRefusedUnopened_data();
    void specialFilesAreRefusedUnopened();

private:
    QTemporaryDir m_dir;
};

void TestMediaInspector::initTestCase() {
    QVERIFY(m_dir.isValid());
}

void TestMediaInspector::descriptionIsTheEncoders_data() {
    QTest::addColumn<QString>("kind");
    // There is one row for each sample kind the fixtures can make.
    for (const QString& kind : test::sampleMediaKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestMediaInspector::descriptionIsTheEncoders() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString clip = test::makeSampleMedia(dir.path(), kind);
    // Under a name with spaces, quotes and letters outside ASCII.
    const QString path =
        dir.filePath(QStringLiteral("Grüße 東京, 'ö' ") + QFileInfo(clip).fileName());
    QVERIFY(QFile::rename(clip, path));
    const QByteArray printed = test::encoderDescription(path);
    const MediaFacts facts = InspectMedia(path);
    // Both sides start from the same file, so the inspector's description must equal the Input
    // section cut from the encoder's printed output.
    QCOMPARE(facts.description, test::inputDescriptionOf(printed));
    // When opening fails, the error must equal the last line the encoder printed, once trailing
    // newlines are trimmed.
    if (facts.opened())
        QVERIFY(facts.description.startsWith(QStringLiteral("Input #0")));
    else
        QCOMPARE(facts.error, QString::fromUtf8(printed).trimmed().split(QLatin1Char('\n')).last());
}

void TestMediaInspector::facts() {
    const QString clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    // 50 frames at 25 per second give 2.0 s, and no creation tag is written, so none is read.
    test::makeClip(clip, QStringLiteral("testsrc"), 50, QSize(96, 64), 25);
    MediaFacts facts = InspectMedia(clip);
    QVERIFY(facts.opened());
    QVERIFY(facts.hasVideo);
    QCOMPARE(facts.frameSize, QSize(96, 64));
    QVERIFY(facts.durationSeconds);
    QCOMPARE(*facts.durationSeconds, 2.0);
    QCOMPARE(facts.frameCount, std::optional<qint64>(50));
    QVERIFY(!facts.creationTime);

    // The no-video sample still has a length, within 0.05 of 0.5 s, but no frame size or frame
    // count.
    facts = InspectMedia(test::makeSampleMedia(m_dir.path(), QStringLiteral("no video")));
    QVERIFY(facts.opened());
    QVERIFY(!facts.hasVideo);
    QVERIFY(facts.frameSize.isEmpty());
    QVERIFY(facts.durationSeconds);
    QVERIFY(qAbs(*facts.durationSeconds - 0.5) < 0.05);
    QVERIFY(!facts.frameCount);
}

void TestMediaInspector::creationTime_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime noon(QDate(2021, 8, 31), QTime(12, 30, 15), Qt::UTC);
    QTest::newRow("fractions of a second") << "tagged.mkv"
                                           << "2021-08-31T12:30:15.250000Z" << noon.addMSecs(250);
    QTest::newRow("whole seconds") << "tagged.mov"
                                   << "2021-08-31T12:30:15.000000Z" << noon;
    // 14:30:15 at +02:00 is 12:30:15 UTC, the same instant as the base of the other rows.
    QTest::newRow("an offset") << "offset.mkv"
                               << "2021-08-31T14:30:15+02:00" << noon;
}

void TestMediaInspector::creationTime() {
    QFETCH(QString, name);
    QFETCH(QString, tag);
    QFETCH(QDateTime, expected);
    // The tag is UTC whatever zone the program runs in.
    qputenv("TZ", "Europe/Berlin");
    const QString clip = m_dir.filePath(name);
    // Two 64x48 test frames are encoded with the tag as the creation_time metadata, and the
    // encoder must exit with 0.
    QCOMPARE(
        test::runEncoder({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=64x48:rate=25"), QStringLiteral("-frames:v"),
                          QStringLiteral("2"), QStringLiteral("-metadata"),
                          QStringLiteral("creation_time=") + tag, clip}),
        0);
    const MediaFacts facts = InspectMedia(clip);
    QVERIFY(facts.creationTime);
    QCOMPARE(*facts.creationTime, expected);
    // Equal instants are not enough: the value must also carry the UTC zone, not the process's
    // local one.
    QCOMPARE(facts.creationTime->timeZone(), QTimeZone::utc());
}

void TestMediaInspector::unopenableFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // A null content leaves the file unwritten, so this path does not exist.
    QTest::newRow("missing") << "missing.mp4" << QByteArray() << "No such file or directory";
    QTest::newRow("garbage") << "garbage.mp4" << QByteArray("not a video at all")
                             << "Invalid data found when processing input";
    QTest::newRow("empty") << "empty.mkv" << QByteArray("")
                           << "Invalid data found when processing input";
}

void TestMediaInspector::unopenableFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(name);
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const MediaFacts facts = InspectMedia(path);
    QVERIFY(!facts.opened());
    // The error is the path, a colon and a space, then the reason.
    QCOMPARE(facts.error, path + QStringLiteral(": ") + reason);
    QVERIFY(facts.description.isEmpty());
    QVERIFY(!facts.hasVideo);
}

void TestMediaInspector::specialFilesAreRefusedUnopened_data() {
    QTest::addColumn<QString>("path"); // empty: a FIFO of the test's own
    QTest::newRow("FIFO") << QString();
    QTest::newRow("character device") << "/dev/zero";
    QTest::newRow("folder") << "/";
}

void TestMediaInspector::specialFilesAreRefusedUnopened() {
    QFETCH(QString, path);
    if (path.isEmpty()) {
        path = m_dir.filePath(QStringLiteral("fifo.mp4"));
        // The FIFO is made in the shared folder with read and write for its owner only.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    // Opening a FIFO with no writer would block here for ever.
    const MediaFacts facts = InspectMedia(path);
    // A FIFO, a character device and a folder all give the same error text after the path.
    QCOMPARE(facts.error, path + QStringLiteral(": not a regular file"));
    QVERIFY(!facts.hasVideo);
}

void TestMediaInspector::twoThreadsAtOnce() {
    QStringList clips;
    QStringList alone;
    for (const QString& kind : {QStringLiteral("25"), QStringLiteral("mkv"), QStringLiteral("mov"),
                                QStringLiteral("no video"), QStringLiteral("garbage")}) {
        clips.append(test::makeSampleMedia(m_dir.path(), kind));
        // Each clip's description, read alone on this thread, is the reference for the threaded
        // reads.
        alone.append(InspectMedia(clips.last()).description);
    }
    std::vector<std::unique_ptr<QThread>> threads;
    // There is one list per thread, made before any thread starts, and each thread appends only to
    // its own entry.
    QList<QStringList> seen(4);
    for (int t = 0; t < 4; ++t) {
        // t is taken by value, so each thread keeps its own index.
        threads.emplace_back(QThread::create([&, t] {
            for (int round = 0; round < 20; ++round)
                for (const QString& clip : clips)
                    seen[t].append(InspectMedia(clip).description);
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        QVERIFY(thread->wait(60000));
    // Each thread reads the five clips in order 20 times, so entry i belongs to clip i mod 5.
    for (const QStringList& descriptions : seen)
        for (qsizetype i = 0; i < descriptions.size(); ++i)
            QCOMPARE(descriptions[i], alone[i % alone.size()]);
}

QTEST_GUILESS_MAIN(TestMediaInspector)
#include "TestMediaInspector.moc"
