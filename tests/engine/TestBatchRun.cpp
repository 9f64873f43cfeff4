/*
 * Runs BatchRun end to end with a real ffmpeg on small clips made in a fresh temporary folder for
 * each test. ScriptedObserver plays the host: it holds the files and options, records messages,
 * busy changes, bar captions and values, file events, stamp texts and encoder commands, and runs
 * the batch. Outputs are checked by name, frame count, size and mean channel values inside two
 * small rectangles. Some tests swap the inspector through setInspector to make a source hang, hide
 * its length or report a length late. Others use the onResolve hook to act in the middle of a run.
 */
#include "engine/BatchRun.h"
#include "engine/StampTextResolver.h"
#include "platform/EncoderLocator.h"
#include "platform/MediaInspector.h"
#include "support/EncoderFixtures.h"
#include "support/FileTree.h"
#include "support/ScriptedObserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

// Clip size shared by makeClip and the pixel checks.
const QSize kSize(160, 120);
// Every generated clip has this many frames unless a test asks for more.
constexpr int kFrames = 5;
// Channel indices as passed to channelMean; index 2 is used for blue.
constexpr int kRed = 0;
constexpr int kGreen = 1;

// An 8 by 6 patch near the top-left corner, clear of a centred or lower-right stamp on this frame.
const QRect kTopLeft(2, 2, 8, 6);
// With 160 by 120, this starts at (150, 108), so it covers x 150 to 157 and y 108 to 113, inside
// where a lower-right stamp lands.
const QRect kBottomRight(kSize.width() - 10, kSize.height() - 12, 8, 6);

} // namespace

namespace {

// Records the batch's share as the run tells it, and when a file's encoder is well under way.
class BatchShareObserver : public test::ScriptedObserver {
public:
    using ScriptedObserver::ScriptedObserver;
    // Sets headway once any file passes 40%, which the inspector in
    // barDoesNotGoBackForALengthLearntLate waits on.
    void fileProgress(quint64 key, double fraction, std::optional<double> left) override {
        ScriptedObserver::fileProgress(key, fraction, left);
        if (fraction >= 0.4)
            *headway = true;
    }
    // Keeps every batch share in order so a test can see whether it ever fell; the estimate is
    // ignored.
    void batchProgress(double fraction, std::optional<double>) override { shares.append(fraction); }

    QList<double> shares;
    // Held through a shared_ptr so a copy captured by an inspector lambda sees the same flag.
    const std::shared_ptr<std::atomic<bool>> headway = std::make_shared<std::atomic<bool>>(false);
};

} // namespace

class TestBatchRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void stampsWhereAsked_data();
    void stampsWhereAsked();
    void secondRunReplacesOldOutput();
    void awkwardNames_data();
    void awkwardNames();
    void sourceSurvivesItsFolderWrittenAnotherWay_data();
    void sourceSurvivesItsFolderWrittenAnotherWay();
    void unreadableFileIsReportedAndRunGoesOn();
    void progressMessagesAndRestoredText();
    void refusals();
    void removedEntryIsSkipped();
    void secondStartDuringRunIsIgnored();
    void missingEncoderIsSaidOnce();
    void stopBeforeTheEncoderStartsStampsNothingMore();
    void eachFileIsToldWhereItStands();
    void longResultNameIsRefusedBeforeEncoding();
    void stampLongerThanOneArgument();
    void overdueInspectionFailsTheFileAndTheRunGoesOn();
    void patternThatCannotBeDrawnIsRefusedBeforeTheRun();
    void patternThatCannotBeHadFailsThatFileAlone();
    void barDoesNotGoBackForALengthLearntLate();

private:
    QString clip(const QString& name, const QString& source = QStringLiteral("color=c=black"));
    StampOptions boxOptions(const QString& position, ColorValue box) const;

    // Replaced before every test by init, so outputs of one test never meet another.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestBatchRun::initTestCase() {
    // Every test here runs the real encoder, so the whole case stops at once without it.
    QVERIFY2(!test::encoderPath().isEmpty(), "ffmpeg is needed");
}

void TestBatchRun::init() {
    m_dir.reset(new QTemporaryDir);
}

QString TestBatchRun::clip(const QString& name, const QString& source) {
    const QString path = m_dir->filePath(name);
    // Writes a kFrames-long clip of kSize from the given lavfi source, black by default.
    test::makeClip(path, source, kFrames, kSize);
    return path;
}

StampOptions TestBatchRun::boxOptions(const QString& position, ColorValue box) const {
    StampOptions options;
    options.SaveToFolder = false;
    options.Position = position;
    options.FontName = QStringLiteral("DejaVu Sans");
    options.FontSize = 16;
    options.StampText = QStringLiteral("Stamp");
    options.BackgroundType = StampOptions::SolidBox;
    // Text and box of one colour, so the stamped area is even and easy to measure.
    options.FontColor = box;
    options.BoxColor = box;
    return options;
}

void TestBatchRun::stampsWhereAsked_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QRect>("stamped");
    QTest::addColumn<QRect>("untouched");
    QTest::newRow("mp4 lower-right") << "a.mp4"
                                     << "Lower-right" << kBottomRight << kTopLeft;
    QTest::newRow("avi lower-right") << "b.avi"
                                     << "Lower-right" << kBottomRight << kTopLeft;
    QTest::newRow("mov upper-left") << "c.mov"
                                    << "Upper-left" << kTopLeft << kBottomRight;
}

void TestBatchRun::stampsWhereAsked() {
    QFETCH(QString, name);
    QFETCH(QString, position);
    QFETCH(QRect, stamped);
    QFETCH(QRect, untouched);
    const QString source = clip(name);
    test::ScriptedObserver host({source});
    host.options = boxOptions(position, colorValue(255, 255, 255));
    const BatchResult result = host.run();
    QVERIFY(result.allStamped());
    QCOMPARE(result.stamped, 1);
    QCOMPARE(host.messages, QStringList{QStringLiteral("Done.")});

    // The expected name keeps the extension and adds "_Stamped" to the stem: "a.mp4" gives
    // "a_Stamped.mp4".
    const QString output = m_dir->filePath(QFileInfo(name).completeBaseName() +
                                           QStringLiteral("_Stamped.") + QFileInfo(name).suffix());
    QVERIFY(QFile::exists(output));
    QCOMPARE(test::frameCount(output), kFrames);
    QCOMPARE(test::frameSize(output), kSize);
    const QByteArray before = test::decodeFrame(source);
    const QByteArray after = test::decodeFrame(output);
    // The black source is dark in the stamped area before, and the white stamp makes it bright
    // after.
    QVERIFY(test::channelMean(before, kSize, stamped, kGreen) < 30);
    QVERIFY(test::channelMean(after, kSize, stamped, kGreen) > 200);
    // The other corner stays dark, so the stamp did not cover the whole frame.
    QVERIFY(test::channelMean(after, kSize, untouched, kRed) < 30);
}

void TestBatchRun::secondRunReplacesOldOutput() {
    const QString source = clip(QStringLiteral("again.mp4"));
    const QString output = m_dir->filePath(QStringLiteral("again_Stamped.mp4"));
    test::ScriptedObserver host({source});
    host.options = boxOptions(QStringLiteral("Lower-right"), colorValue(255, 255, 255));
    QVERIFY(host.run().allStamped());
    // The first output is made read-only for its owner; the second run must still replace it.
    QFile::setPermissions(output, QFileDevice::ReadOwner);
    host.options.BoxColor = colorValue(0, 0, 255);
    host.options.FontColor = colorValue(0, 0, 255);
    QVERIFY(host.run().allStamped());
    const QByteArray after = test::decodeFrame(output);
    // Blue replaced white in the same place: green drops and blue stays high.
    QVERIFY(test::channelMean(after, kSize, kBottomRight, kGreen) < 60);
    QVERIFY(test::channelMean(after, kSize, kBottomRight, 2) > 200);
}

void TestBatchRun::awkwardNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stampedName");
    // Names with spaces, quotes, filter and shell punctuation, non-ASCII letters and a leading
    // dash all must pass through the command and the filter intact.
    QTest::newRow("spaces") << "my holiday clip.mp4"
                            << "my holiday clip_Stamped.mp4";
    QTest::newRow("quotes") << "say \"cheese\".avi"
                            << "say \"cheese\"_Stamped.avi";
    QTest::newRow("apostrophe") << "Bob's clip.mp4"
                                << "Bob's clip_Stamped.mp4";
    QTest::newRow("colon and brackets") << "10:30 [live].mov"
                                        << "10:30 [live]_Stamped.mov";
    QTest::newRow("percent and comma") << "100%, done;.mp4"
                                       << "100%, done;_Stamped.mp4";
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße 東京.mp4")
                               << QStringLiteral("Grüße 東京_Stamped.mp4");
    QTest::newRow("leading dash") << "-vf.mp4"
                                  << "-vf_Stamped.mp4";
}

void TestBatchRun::awkwardNames() {
    QFETCH(QString, name);
    QFETCH(QString, stampedName);
    // testsrc gives a patterned picture, so the frame count check below reads real content.
    const QString source = clip(name, QStringLiteral("testsrc"));
    test::ScriptedObserver host({source});
    host.options = boxOptions(QStringLiteral("Center"), colorValue(255, 255, 255));
    host.options.StampKind = 4; // the file name, so the name itself passes through the filter
    const BatchResult result = host.run();
    QVERIFY2(result.allStamped(), qPrintable(host.messages.join(QLatin1Char('\n'))));
    // The stamp text resolved for the file is the name exactly, with no escaping left in it.
    QCOMPARE(host.stampTexts, QStringList{name});
    const QString output = m_dir->filePath(stampedName);
    QVERIFY(QFile::exists(output));
    QCOMPARE(test::frameCount(output), kFrames);
}

void TestBatchRun::sourceSurvivesItsFolderWrittenAnotherWay_data() {
    QTest::addColumn<QString>("folderForm");
    // Each form names the source's own folder: "%1/../%2" goes up and back into it, and "link" is
    // a symlink to it made below.
    QTest::newRow("trailing separator") << "%1/";
    QTest::newRow("dot segment") << "%1/./";
    QTest::newRow("parent and back") << "%1/../%2";
    QTest::newRow("symlink") << "%1/link";
}

void TestBatchRun::sourceSurvivesItsFolderWrittenAnotherWay() {
    QFETCH(QString, folderForm);
    const QString source = clip(QStringLiteral("keep.mp4"), QStringLiteral("testsrc"));
    // The digest taken before the run shows that writing into the same folder did not touch the
    // source.
    const QByteArray digest = test::fileDigest(source);
    QVERIFY(QFile::link(m_dir->path(), m_dir->filePath(QStringLiteral("link"))));
    test::ScriptedObserver host({source});
    host.options = boxOptions(QStringLiteral("Center"), colorValue(255, 255, 255));
    host.options.SaveToFolder = true;
    // %1 becomes the temporary folder's path and %2 its last component.
    host.options.OutputFolder =
        QString(folderForm)
            .replace(QStringLiteral("%1"), m_dir->path())
            .replace(QStringLiteral("%2"), QFileInfo(m_dir->path()).fileName());
    QVERIFY(host.run().allStamped());
    // The source's bytes and frames are unchanged, and the output sits beside it.
    QCOMPARE(test::fileDigest(source), digest);
    QCOMPARE(test::frameCount(source), kFrames);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("keep_Stamped.mp4"))));
}

void TestBatchRun::unreadableFileIsReportedAndRunGoesOn() {
    const QString bad = m_dir->filePath(QStringLiteral("broken.mp4"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Bytes no decoder accepts, so this file fails when the run reaches it.
    file.write("this is no video");
    file.close();
    const QString good = clip(QStringLiteral("good.avi"));
    test::ScriptedObserver host({bad, good});
    host.options = boxOptions(QStringLiteral("Center"), colorValue(255, 255, 255));
    const BatchResult result = host.run();
    QVERIFY(!result.allStamped());
    // The bad file is first, yet the good one after it is still stamped.
    QCOMPARE(result.stamped, 1);
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].source, bad);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("broken_Stamped.mp4"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("good_Stamped.avi"))));
    QCOMPARE(host.messages.size(), 1);
    // One closing message: "Done." then a count of failures and each failed file's name with its
    // reason.
    QVERIFY(host.messages[0].startsWith(
        QStringLiteral("Done.\n\n1 file could not be stamped:\nbroken.mp4: ")));
    // The reason carries the encoder's own "Invalid data" text.
    QVERIFY(host.messages[0].contains(QStringLiteral("Invalid data")));
}

void TestBatchRun::progressMessagesAndRestoredText() {
    QStringList files;
    // Four clips of equal length, so each one's share of the bar is a quarter.
    for (const char* name : {"p1.mp4", "p2.mp4", "p3.mp4", "p4.mp4"})
        files << clip(QString::fromLatin1(name));
    test::ScriptedObserver host(files);
    host.options = boxOptions(QStringLiteral("Center"), colorValue(255, 255, 255));
    host.options.StampKind = 4;
    host.options.StampText = QStringLiteral("before the run");
    // Its own BatchRun with an explicit fourth argument, run through runToEnd rather than
    // host.run.
    BatchRun run(host, host.bar, host.reporter, 1ms);
    const BatchResult result = host.runToEnd(run);
    QCOMPARE(result.stamped, 4);
    QCOMPARE(host.stampTexts, (QStringList{QStringLiteral("p1.mp4"), QStringLiteral("p2.mp4"),
                                           QStringLiteral("p3.mp4"), QStringLiteral("p4.mp4")}));
    // The bar follows the batch: each file of the same length starts at the share of the
    // files done (the value when its caption first shows), and the bar never goes back
    // until the run ends.
    QList<int> starts;
    QStringList started;
    // Keeps the bar value at the first plain "Processing: " caption of each file, skipping repeats
    // and the "Please wait" form.
    for (qsizetype i = 0; i < host.bar.captions.size(); ++i) {
        const QString& caption = host.bar.captions[i];
        if (caption.startsWith(QStringLiteral("Processing: ")) &&
            !caption.contains(QStringLiteral("Please wait")) && !started.contains(caption)) {
            started.append(caption);
            starts.append(host.bar.valuesAtCaption[i]);
        }
    }
    // Four equal files start at 0, 25, 50 and 75 per cent.
    QCOMPARE(starts, (QList<int>{0, 25, 50, 75}));
    // Everything up to the last 100 must never fall; after it comes a single 0.
    const QList<int> during = host.bar.values.mid(0, host.bar.values.lastIndexOf(100) + 1);
    QVERIFY(std::is_sorted(during.begin(), during.end()));
    QCOMPARE(host.bar.values.mid(during.size()), QList<int>{0});
    QCOMPARE(host.bar.value(), 0);
    QCOMPARE(host.bar.caption(), QStringLiteral("Progress Bar"));
    QVERIFY(host.bar.captions.contains(QStringLiteral("Processing: p3.mp4")));
    // The stamp text was changed per file during the run and is put back after it.
    QCOMPARE(host.options.StampText, QStringLiteral("before the run"));
    // Busy from the first file to the end: said once each way, not again for each file.
    QCOMPARE(host.busyChanges, (QList<bool>{true, false}));
    QCOMPARE(host.messages, QStringList{QStringLiteral("Done.")});
    // No reports go to the reporter on a run where every file succeeds.
    QVERIFY(host.reporter.reports.isEmpty());
}

void TestBatchRun::refusals() {
    // With no files the run is refused before anything starts, so busy is never set.
    test::ScriptedObserver empty;
    QVERIFY(!empty.run().ran);
    QCOMPARE(empty.messages, QStringList{QStringLiteral("No files added.")});
    QVERIFY(empty.busyChanges.isEmpty());

    const QString source = clip(QStringLiteral("f.mp4"));
    test::ScriptedObserver noFolder({source});
    noFolder.options = boxOptions(QStringLiteral("Center"), 0);
    noFolder.options.SaveToFolder = true;
    // A missing output folder is refused before the run, also without a busy change.
    noFolder.options.OutputFolder = m_dir->filePath(QStringLiteral("no such folder"));
    QVERIFY(!noFolder.run().ran);
    QCOMPARE(noFolder.messages,
             QStringList{QStringLiteral("Folder does not exist. Please select another folder.")});
    QVERIFY(noFolder.busyChanges.isEmpty());

    // Saving next to the source ignores whatever the folder text says.
    noFolder.messages.clear();
    noFolder.options.SaveToFolder = false;
    // The same missing folder no longer matters once outputs go beside the source.
    QVERIFY(noFolder.run().allStamped());
    QCOMPARE(noFolder.messages, QStringList{QStringLiteral("Done.")});
}

void TestBatchRun::removedEntryIsSkipped() {
    const QStringList files = {clip(QStringLiteral("r1.mp4")), clip(QStringLiteral("r2.mp4")),
                               clip(QStringLiteral("r3.mp4"))};
    test::ScriptedObserver host(files);
    host.options = boxOptions(QStringLiteral("Center"), 0);
    host.options.StampKind = 4;
    // While the first file resolves, the second entry is removed, so the run must skip it when it
    // gets there.
    host.onResolve = [&](const QString& subject) {
        if (subject == files[0])
            host.removeEntryAt(1);
    };
    const BatchResult result = host.run();
    QCOMPARE(result.stamped, 2);
    // Only the first and third files reach resolving and are stamped.
    QCOMPARE(host.stampTexts, (QStringList{QStringLiteral("r1.mp4"), QStringLiteral("r3.mp4")}));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("r2_Stamped.mp4"))));
}

void TestBatchRun::secondStartDuringRunIsIgnored() {
    const QString source = clip(QStringLiteral("once.mp4"));
    test::ScriptedObserver host({source});
    host.options = boxOptions(QStringLiteral("Center"), 0);
    BatchRun run(host, host.bar, host.reporter);
    QSignalSpy finished(&run, &BatchRun::finished);
    // A start from inside the running batch must be ignored: no second run and no second finished.
    host.onResolve = [&](const QString&) {
        QVERIFY(run.isRunning());
        run.start(host.snapshot());
    };
    QVERIFY(host.runToEnd(run).allStamped());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(host.stampTexts.size(), 1);
    QCOMPARE(host.messages, QStringList{QStringLiteral("Done.")});
    QVERIFY(!run.isRunning());
}

void TestBatchRun::missingEncoderIsSaidOnce() {
    const QString source = clip(QStringLiteral("lonely.mp4"));
    const QByteArray path = qgetenv("PATH");
    // PATH points at the temporary folder, where no encoder exists.
    qputenv("PATH", m_dir->path().toLocal8Bit());
    // The same source twice, so a per-file message would show twice.
    test::ScriptedObserver host({source, source});
    host.options = boxOptions(QStringLiteral("Center"), 0);
    const BatchResult result = host.run();
    // PATH is put back before any check, since a failing QVERIFY returns at once and would leave
    // it changed for later tests.
    qputenv("PATH", path);
    QVERIFY(result.encoderMissing);
    QVERIFY(!result.allStamped());
    QCOMPARE(host.messages, QStringList{encoderMissingMessage()});
    QVERIFY(host.messages[0].startsWith(QStringLiteral("FFmpeg was not found.")));
    QCOMPARE(host.busyChanges.last(), false);
    // Only the source is in the folder: nothing was written.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("lonely.mp4")});
}

void TestBatchRun::stopBeforeTheEncoderStartsStampsNothingMore() {
    const QStringList files = {clip(QStringLiteral("s1.mp4")), clip(QStringLiteral("s2.mp4"))};
    test::ScriptedObserver host(files);
    host.options = boxOptions(QStringLiteral("Center"), 0);
    host.options.StampText = QStringLiteral("kept");
    BatchRun run(host, host.bar, host.reporter);
    // Asks for a stop as soon as the first file resolves, before its encoder starts.
    host.onResolve = [&](const QString&) { run.requestStop(); };
    const BatchResult result = host.runToEnd(run);
    QVERIFY(result.stopped);
    QVERIFY(!result.allStamped());
    QCOMPARE(result.stamped, 0);
    // Only that first file was resolved; no output, no message, the stamp text kept and the
    // caption restored.
    QCOMPARE(host.stampTexts.size(), 1);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("s1_Stamped.mp4"))));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("s2_Stamped.mp4"))));
    QVERIFY(host.messages.isEmpty());
    QCOMPARE(host.options.StampText, QStringLiteral("kept"));
    QCOMPARE(host.bar.caption(), QStringLiteral("Progress Bar"));
}

void TestBatchRun::eachFileIsToldWhereItStands() {
    const QString bad = m_dir->filePath(QStringLiteral("bad.mp4"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is no video");
    file.close();
    const QString good = m_dir->filePath(QStringLiteral("long.mp4"));
    // A 100-frame clip, long enough for the encoder to report progress several times.
    test::makeClip(good, QStringLiteral("testsrc"), 100, kSize);
    test::ScriptedObserver host({good, bad});
    host.options = boxOptions(QStringLiteral("Center"), 0);
    QCOMPARE(host.run().stamped, 1);

    const QString output = m_dir->filePath(QStringLiteral("long_Stamped.mp4"));
    // Both files are waiting first; each then starts and ends before the next starts.
    QCOMPARE(host.fileEvents.mid(0, 4),
             (QStringList{good + QStringLiteral(" waiting"), bad + QStringLiteral(" waiting"),
                          good + QStringLiteral(" started"),
                          good + QStringLiteral(" Stamped: ") + output}));
    QCOMPARE(host.fileEvents.value(4), bad + QStringLiteral(" started"));
    QVERIFY(host.fileEvents.value(5).startsWith(bad + QStringLiteral(" Failed: ")));
    QVERIFY(host.fileEvents.value(5).contains(QStringLiteral("Invalid data")));
    QCOMPARE(host.fileEvents.size(), 6);
    // The encoder's own report, against the clip's four seconds, ends at the whole.
    QVERIFY(!host.fractions.isEmpty());
    // Fractions never fall and end at 1, and the last estimate left is 0.
    QVERIFY(std::is_sorted(host.fractions.begin(), host.fractions.end()));
    QCOMPARE(host.fractions.last(), 1.0);
    QCOMPARE(host.secondsLeft.last(), 0.0);
}

void TestBatchRun::longResultNameIsRefusedBeforeEncoding() {
    // 250 bytes fit; with "_Stamped" the result's name does not.
    const QString name = QString(246, QLatin1Char('n')) + QStringLiteral(".mp4");
    const QString source = clip(name);
    test::ScriptedObserver host({source});
    host.options = boxOptions(QStringLiteral("Lower-right"), colorValue(255, 255, 255));
    BatchRun run(host, host.bar, host.reporter);
    const BatchResult result = host.runToEnd(run, 60s);
    QCOMPARE(result.failures.size(), 1);
    QVERIFY2(result.failures[0].reason.contains(QStringLiteral("is 258 bytes long; the file "
                                                               "system allows 255")),
             qPrintable(result.failures[0].reason));
    // Refused before the encoder: no command was given, nothing was written.
    QVERIFY(host.commands.isEmpty());
    // Hidden files count too, so no partial or temporary file was left.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestBatchRun::stampLongerThanOneArgument() {
    // 50,000 zero-width spaces are 150,000 bytes: more than one argument may hold. They draw
    // nothing, so the colons before them fit the frame and are drawn at the size chosen.
    const QString source = clip(QStringLiteral("long.mp4"));
    test::ScriptedObserver host({source});
    host.options = boxOptions(QStringLiteral("Upper-left"), colorValue(255, 255, 255));
    host.options.FontSize = 8;
    // Forty colons first, then the zero-width spaces that push the text past one argument.
    host.options.StampText = QString(40, QLatin1Char(':')) + QString(50000, QChar(0x200B));
    BatchRun run(host, host.bar, host.reporter);
    const BatchResult result = host.runToEnd(run, 60s);
    QVERIFY2(result.allStamped(),
             qPrintable(result.failures.isEmpty() ? QString() : result.failures[0].reason));
    // The filter reaches the encoder through -filter_script:0 rather than inside the command line.
    QVERIFY(host.commands.first().contains(QStringLiteral("-filter_script:0")));
    const QString output = m_dir->filePath(QStringLiteral("long_Stamped.mp4"));
    QCOMPARE(test::frameCount(output), kFrames);
    // The black picture shows the stamp along its top and nothing further down.
    const QByteArray frame = test::decodeFrame(output);
    // The top eight rows are brighter than the black picture, so the colons were drawn.
    QVERIFY(test::channelMean(frame, kSize, QRect(0, 0, kSize.width(), 8), kGreen) > 60);
    QVERIFY(test::channelMean(frame, kSize, kBottomRight, kGreen) < 30);
}

void TestBatchRun::overdueInspectionFailsTheFileAndTheRunGoesOn() {
    const QString hung = clip(QStringLiteral("hung.mp4"));
    const QString good = clip(QStringLiteral("fine.mp4"));
    test::ScriptedObserver host({hung, good});
    host.options = boxOptions(QStringLiteral("Center"), 0);
    BatchRun run(host, host.bar, host.reporter);
    // The first source never answers, as on a network folder that stopped answering.
    const auto held = std::make_shared<std::atomic<bool>>(true);
    // Only the first source loops while held; the second argument gives the inspection a 300 ms
    // limit.
    run.setInspector(
        [held, hung](const QString& path) {
            while (path == hung && *held)
                QThread::msleep(5);
            return InspectMedia(path);
        },
        300ms);
    const BatchResult result = host.runToEnd(run, 60s);
    // Held is still set, so the run moved on while that inspection had not returned; it is cleared
    // at the end to let the loop end.
    QVERIFY(*held);
    QCOMPARE(result.stamped, 1);
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].source, hung);
    // The 300 ms limit appears in the reason as 0.3 s.
    QCOMPARE(result.failures[0].reason, QStringLiteral("it did not answer within 0.3 s"));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("hung_Stamped.mp4"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("fine_Stamped.mp4"))));
    *held = false;
}

void TestBatchRun::patternThatCannotBeDrawnIsRefusedBeforeTheRun() {
    const QString source = clip(QStringLiteral("f.mp4"));
    test::ScriptedObserver host({source});
    host.options = boxOptions(QStringLiteral("Center"), 0);
    host.options.StampKind = kPatternKind;
    // {camera} is no field the pattern knows, so nothing can be stamped.
    host.options.StampText = QStringLiteral("CAM {camera}");
    // A missing folder too: the pattern is what is said, once.
    host.options.SaveToFolder = true;
    host.options.OutputFolder = m_dir->filePath(QStringLiteral("no such folder"));
    // The pattern is refused before the missing folder is said, and nothing starts.
    QVERIFY(!host.run().ran);
    QCOMPARE(host.messages.size(), 1);
    QVERIFY2(host.messages[0].startsWith(
                 QStringLiteral("The pattern cannot be drawn: {camera} is no field")),
             qPrintable(host.messages[0]));
    QVERIFY(host.busyChanges.isEmpty());
    QVERIFY(host.fileEvents.isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("f.mp4")});
}

void TestBatchRun::patternThatCannotBeHadFailsThatFileAlone() {
    const QString unknown = clip(QStringLiteral("unknown.mp4"));
    const QString known = clip(QStringLiteral("known.mp4"));
    test::ScriptedObserver host({unknown, known});
    host.options = boxOptions(QStringLiteral("Center"), 0);
    host.options.StampKind = kPatternKind;
    // The pattern uses {duration}, so a file whose length is not known cannot be stamped.
    host.options.StampText = QStringLiteral("{stem} {duration}");
    BatchRun run(host, host.bar, host.reporter);
    // The first source's container does not tell its length, as some raw streams do not.
    run.setInspector([unknown](const QString& path) {
        MediaFacts facts = InspectMedia(path);
        // Only the first source loses its length; the second keeps what InspectMedia found.
        if (path == unknown)
            facts.durationSeconds.reset();
        return facts;
    });
    const BatchResult result = host.runToEnd(run, 60s);
    QCOMPARE(result.stamped, 1);
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].source, unknown);
    QCOMPARE(result.failures[0].reason,
             QStringLiteral("The length of %1 is not known.").arg(unknown));
    // That failure goes into the result only, not to the reporter.
    QVERIFY(host.reporter.reports.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("unknown_Stamped.mp4"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("known_Stamped.mp4"))));
}

void TestBatchRun::barDoesNotGoBackForALengthLearntLate() {
    const QString first = m_dir->filePath(QStringLiteral("first.avi"));
    const QString second = m_dir->filePath(QStringLiteral("second.avi"));
    // 250 and 750 frames at 640 by 360, long enough for the first to pass 40% while the second is
    // inspected.
    test::makeClip(first, QStringLiteral("testsrc"), 250, QSize(640, 360));
    test::makeClip(second, QStringLiteral("testsrc"), 750, QSize(640, 360));
    BatchShareObserver host({first, second});
    host.options = boxOptions(QStringLiteral("Center"), 0);
    BatchRun run(host, host.bar, host.reporter);
    // Two jobs, so the second file is inspected while the first encodes.
    run.setJobs(2);
    // While the first file encodes, the second's own opening tells a length far beyond what
    // the survey found: the share of the batch done falls.
    const auto headway = host.headway;
    run.setInspector([headway, second](const QString& path) {
        MediaFacts facts = InspectMedia(path);
        if (path == second) {
            // The inspection waits for the first file's headway for up to 60 seconds, then claims
            // 10000 s.
            const QDeadlineTimer deadline(60000);
            while (!*headway && !deadline.hasExpired())
                QThread::msleep(5);
            facts.durationSeconds = 10000.0;
        }
        return facts;
    });
    host.runToEnd(run, 120s);
    // The batch share told to the host did fall at least once.
    QVERIFY(!std::is_sorted(host.shares.cbegin(), host.shares.cend()));
    // The bar holds until the run ends, and only then goes back to 0.
    QCOMPARE(host.bar.values.last(), 0);
    // Every bar value but the final 0 never falls, even when the share does.
    const QList<int> during = host.bar.values.first(host.bar.values.size() - 1);
    QVERIFY2(std::is_sorted(during.cbegin(), during.cend()),
             qPrintable(QStringLiteral("bar values: %1").arg([&] {
                 QStringList texts;
                 for (int value : during)
                     texts.append(QString::number(value));
                 return texts.join(QLatin1Char(' '));
             }())));
}

QTEST_GUILESS_MAIN(TestBatchRun)
#include "TestBatchRun.moc"
