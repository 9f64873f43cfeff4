/*
 * Checks that the stamp preview shows exactly the pixels the encoder would put on a video for the
 * same choices. Most tests build the expected picture by running a preview command through the
 * encoder into a PNG, then compare it with what the preview shows after its asynchronous drawing
 * finishes. Some tests drive a StampPreview or PreviewRenderer directly with their own option and
 * video callables. Others open the main window through WindowFixture and change its controls, list
 * rows and stamp list, counting the preview's encoding and shown signals. All tests share one
 * temporary folder and one clip made in initTestCase.
 */
#include "engine/BatchRun.h"
#include "engine/PreviewCommand.h"
#include "engine/PreviewRenderer.h"
#include "support/EncoderFixtures.h"
#include "support/RecordingErrorReporter.h"
#include "support/ScriptedObserver.h"
#include "support/WindowFixture.h"
#include "ui/ColorSwatch.h"
#include "ui/FullSizePreview.h"
#include "ui/StampPreview.h"
#include "ui/stamps/StampsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <ctime>
#include <utility>

using namespace orvelle;

namespace {

// Frame size of the generated clips; a raw RGB888 frame of this size holds 320 * 240 * 3 = 230400
// bytes.
const QSize kSize(320, 240);

// Brings every picture to one pixel format, so that images read from files, PPM bytes and raw
// frames can be compared pixel by pixel.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB888);
}

// The picture the encoder draws for these choices, written and read back as a PNG file.
QImage expectedPicture(const StampOptions& options, const std::optional<QString>& subject,
                       const QString& folder) {
    // Errors from building the command are collected and not checked here; a failed build gives a
    // null image instead.
    test::RecordingErrorReporter reporter;
    const QString file = folder + QStringLiteral("/expected.png");
    const std::optional<ProcessCommand> command =
        BuildPreviewCommand(options, subject, file, reporter);
    // A null image is the failure result, which callers test with isNull before trusting a
    // comparison.
    if (!command)
        return {};
    QProcess encoder;
    encoder.start(command->program, command->arguments);
    // A hang past 20 seconds or a nonzero exit also yields a null image rather than a half-written
    // file.
    if (!encoder.waitForFinished(20000) || encoder.exitCode() != 0)
        return {};
    // The encoder wrote the picture to the file, so it is read back from there rather than from
    // the process output.
    return rgb(QImage(file));
}

} // namespace

// Each private slot is a QTest test function, run in declaration order after initTestCase, which
// prepares the shared clip.
class TestStampPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void drawsWhatTheRunDraws_data();
    void drawsWhatTheRunDraws();
    void neutralFrameWithoutVideos();
    void followsTheLatestChoice();
    void anAbandonedPictureNeverArrives();
    void windowPreviewFollowsEveryChoice();
    void openingTheVideoLeavesTheWindowFree();
    void aRunDrawsOnlyWhenTheLookChanges();
    void listChangesBesideTheVideoDrawNothing();
    void millisecondsShowInTheStampTextBox();
    void fullSizeShowsTheVideosOwnPixels();
    void stampListEditsThePreviewFollows();

private:
    // Holds the clips, expected PNGs and stamp images; QTemporaryDir removes it with its contents
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    // Path of the Y4M clip made once in initTestCase and used by most tests as the video the
    // preview draws on.
    QString m_clip;
};

void TestStampPreview::initTestCase() {
    // Fixing the time zone and calling tzset makes local-time conversions in this process
    // independent of the machine running the tests.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // A Y4M result keeps every pixel, so a run's first frame can be compared with the preview.
    m_clip = m_dir.filePath(QStringLiteral("clip.y4m"));
    test::makeClip(m_clip, QStringLiteral("testsrc"), 5, kSize);
}

// The kind column goes to StampKind, and smaller is whether the preview's tooltip should report
// the stamp as drawn smaller; only the wide text row expects that.
void TestStampPreview::drawsWhatTheRunDraws_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("smaller"); // drawn smaller to stay inside the frame
    QTest::newRow("own text") << 0 << "It's 10:30 [live]" << false << false;
    QTest::newRow("file name on a box") << 4 << "" << true << false;
    QTest::newRow("running date and time") << 17 << "" << true << false;
    QTest::newRow("wider than the frame")
        << 0 << "A text of our own far wider than the frame it goes on" << true << true;
}

// Draws a preview and runs a real stamping run with identical options, then compares the preview
// with the run's first decoded frame.
void TestStampPreview::drawsWhatTheRunDraws() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, box);
    QFETCH(bool, smaller);
    StampOptions options;
    // With SaveToFolder off, the result is written beside the source, which is why its path is
    // m_clip with the _Stamped suffix.
    options.SaveToFolder = false;
    options.StampKind = kind;
    options.StampText = text;
    options.ShowMilliseconds = true;
    options.Position = QStringLiteral("Center");
    options.FontColor = colorValue(255, 255, 0);
    options.BackgroundType = box ? StampOptions::SolidBox : StampOptions::Transparent;
    // The callables are read on each refresh and capture by reference, so later edits to options
    // reach the next drawing.
    StampPreview preview([&] { return options; }, [&] { return m_clip; });
    QSignalSpy shown(&preview, &StampPreview::shown);
    preview.refresh();
    QVERIFY(shown.wait(20000));
    // The smaller column decides whether this tooltip text must be present or absent.
    QCOMPARE(preview.toolTip().contains(QStringLiteral("Drawn smaller, at ")), smaller);

    // Runs the batch on the single clip with the same options the preview used.
    test::ScriptedObserver host({m_clip});
    host.options = options;
    host.run();
    QString result = m_clip;
    result.replace(QStringLiteral(".y4m"), QStringLiteral("_Stamped.y4m"));
    const QByteArray firstFrame = test::decodeFrame(result);
    // Checks the decoded frame is exactly one RGB888 frame before wrapping it, so the QImage below
    // never reads past the buffer.
    QCOMPARE(qsizetype(firstFrame.size()), qsizetype(kSize.width() * kSize.height() * 3));
    // This QImage constructor wraps the bytes without copying, so firstFrame must stay alive while
    // ran is used; both live to the end of the function.
    const QImage ran(reinterpret_cast<const uchar*>(firstFrame.constData()), kSize.width(),
                     kSize.height(), kSize.width() * 3, QImage::Format_RGB888);
    QCOMPARE(rgb(preview.picture()), ran);
    // Every row writes the same result path, so it is removed before the next row runs.
    QFile::remove(result);
}

// Without any video, the preview draws on a 1920 x 1080 mid-grey frame instead.
void TestStampPreview::neutralFrameWithoutVideos() {
    StampOptions options;
    options.StampKind = 17;
    // The video callable yields no subject, the case of an empty list.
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

// A first refresh starts drawing at once; refreshes close behind it are merged, and only the
// latest choice is drawn after the pause.
void TestStampPreview::followsTheLatestChoice() {
    StampOptions options;
    options.StampText = QStringLiteral("first");
    StampPreview preview([&] { return options; }, [&] { return m_clip; });
    QSignalSpy shown(&preview, &StampPreview::shown);
    preview.refresh(); // drawn at once; the window does not wait for it
    // Drawing is asynchronous, so right after the first refresh no picture exists yet.
    QVERIFY(preview.picture().isNull());
    options.StampText = QStringLiteral("second");
    preview.refresh(); // close behind: drawn after the pause, in place of the first
    options.StampText = QStringLiteral("third");
    preview.refresh();
    // Built after options already holds the third text, so it matches only the latest choice.
    const QImage third = expectedPicture(options, m_clip, m_dir.path());
    QVERIFY(!third.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(rgb(preview.picture()), third, 20000);
    // At most the first drawing and the merged last one are shown; the second text is never drawn
    // on its own.
    QVERIFY(shown.size() <= 2);
}

// Two renders sent back to back to a bare renderer; only the later one may ever emit rendered.
void TestStampPreview::anAbandonedPictureNeverArrives() {
    StampOptions options;
    test::RecordingErrorReporter reporter;
    options.StampText = QStringLiteral("old");
    // With an empty output file, the picture comes back as bytes in the rendered signal, decoded
    // below as PPM.
    const ProcessCommand old = *BuildPreviewCommand(options, m_clip, {}, reporter);
    options.StampText = QStringLiteral("new");
    const ProcessCommand latest = *BuildPreviewCommand(options, m_clip, {}, reporter);
    PreviewRenderer renderer;
    QSignalSpy rendered(&renderer, &PreviewRenderer::rendered);
    renderer.render(old);
    renderer.render(latest);
    QVERIFY(rendered.wait(20000));
    // Gives the abandoned render time to arrive if it were not dropped, so the count of one is
    // meaningful.
    QTest::qWait(300);
    QCOMPARE(rendered.size(), 1);
    QImage picture;
    // The first argument of the first emission carries the picture bytes.
    QVERIFY(picture.loadFromData(rendered.first().first().toByteArray(), "PPM"));
    QCOMPARE(rgb(picture), expectedPicture(options, m_clip, m_dir.path()));
}

// Every control that shapes the stamp, a change of selected row and emptying the list must each
// lead to a new matching picture.
void TestStampPreview::windowPreviewFollowsEveryChoice() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    auto* preview = window.findChild<StampPreview*>(QStringLiteral("StampPreview"));
    QVERIFY(preview);
    const QString second = m_dir.filePath(QStringLiteral("second.y4m"));
    // A plain-colour clip, so drawing on it differs clearly from the test pattern clip.
    test::makeClip(second, QStringLiteral("color=c=navy"), 2, kSize);
    window.queue().videoList().AddEntries({m_clip, second});
    // The subject is m_clip while the list has rows, since the preview draws on the first entry
    // until another row is selected, and none for an empty list.
    const auto showsTheChoices = [&] {
        const StampOptions options = window.readOptions();
        const QImage expected = expectedPicture(
            options, window.queue().videoList().count() == 0 ? std::nullopt : std::optional(m_clip),
            m_dir.path());
        return !expected.isNull() && rgb(preview->picture()) == expected;
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsTheChoices(), 20000);

    // Each entry changes one control; the loop below expects each change to alter the picture and
    // match the window's options.
    const QList<std::function<void()>> changes = {
        [&] { f.control<QComboBox>("Combo6")->setCurrentIndex(17); },
        [&] { f.control<QCheckBox>("Check1")->click(); },
        [&] { f.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Center")); },
        [&] { f.control<QRadioButton>("Option2")->click(); },
        [&] { f.control<ColorSwatch>("Picture1")->setColor(colorValue(0, 128, 0)); },
        [&] {
            // The dialog fixture hands back this colour when the font colour dialog is opened.
            f.dialogs.nextColor = QColor(0, 255, 255);
            window.look().fontColorClicked();
        },
        [&] {
            QFont font = f.control<QPlainTextEdit>("Text5")->font();
            font.setPointSize(40);
            f.control<QPlainTextEdit>("Text5")->setFont(font);
        },
        [&] { f.control<QComboBox>("Combo6")->setCurrentIndex(0); },
        [&] { f.control<QPlainTextEdit>("Text5")->setPlainText(QStringLiteral("Typed: 100%")); },
    };
    // Before is taken per change, so a picture left over from the previous change cannot pass the
    // check.
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const QImage before = preview->picture();
        changes[i]();
        QTRY_VERIFY2_WITH_TIMEOUT(preview->picture() != before && showsTheChoices(),
                                  qPrintable(QStringLiteral("change %1").arg(i)), 20000);
    }
    // Another selected video is drawn on; an emptied list gives the neutral frame.
    const QImage before = preview->picture();
    auto* list = f.control<QTreeView>("ListView1");
    // Selects the row of the second clip, whose picture must then be drawn on.
    list->selectionModel()->select(window.queue().videoList().index(1),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTRY_VERIFY_WITH_TIMEOUT(preview->picture() != before &&
                                 rgb(preview->picture()) ==
                                     expectedPicture(window.readOptions(), second, m_dir.path()),
                             20000);
    // After this click the test expects the neutral 1920 x 1080 frame, the empty-list case.
    f.control<QPushButton>("PushButton7")->click();
    QTRY_COMPARE_WITH_TIMEOUT(preview->picture().size(), QSize(1920, 1080), 20000);
}

// The slow first plan must not block the event loop, and its late result must be dropped in favour
// of a newer request.
void TestStampPreview::openingTheVideoLeavesTheWindowFree() {
    StampOptions options;
    test::RecordingErrorReporter reporter;
    options.StampText = QStringLiteral("stale");
    const ProcessCommand stale = *BuildPreviewCommand(options, m_clip, {}, reporter);
    options.StampText = QStringLiteral("latest");
    const ProcessCommand latest = *BuildPreviewCommand(options, m_clip, {}, reporter);
    // The first request opens a video that does not answer until the test lets it.
    QSemaphore answer;
    int made = 0;
    // The third callable makes the plan for each refresh; its first call blocks on the semaphore,
    // so the timer below can fire only if plans are made off the GUI thread.
    StampPreview preview([&] { return options; }, [&] { return m_clip; },
                         [&](const StampOptions&, const std::optional<QString>&) {
                             if (++made == 1) {
                                 // The semaphore starts with no permits, so this waits until
                                 // release is called further down.
                                 answer.acquire();
                                 return std::optional(PreviewPlan{stale, {}, {}});
                             }
                             return std::optional(PreviewPlan{latest, {}, {}});
                         });
    QSignalSpy encoding(&preview, &StampPreview::encoding);
    QSignalSpy shown(&preview, &StampPreview::shown);
    preview.refresh();
    bool ticked = false;
    // Fires only if the preview's thread keeps processing events while the first plan is blocked.
    QTimer::singleShot(10, &preview, [&] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ticked && made == 1, 2000);
    // A newer request goes past the one still opening, which then draws nothing.
    preview.refresh();
    // The second request's plan is shown while the first is still waiting.
    QVERIFY(shown.wait(20000));
    // Lets the blocked first request finish; its stale plan must then draw nothing.
    answer.release();
    QTest::qWait(300);
    // One encoding and one shown: the stale plan never reached the encoder.
    QCOMPARE(encoding.size(), 1);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(rgb(preview.picture()), expectedPicture(options, m_clip, m_dir.path()));
}

// A run's own status and progress changes must not redraw the preview, while a change of the look
// during a run must.
void TestStampPreview::aRunDrawsOnlyWhenTheLookChanges() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    auto* preview = window.findChild<StampPreview*>(QStringLiteral("StampPreview"));
    QDir(m_dir.path()).mkdir(QStringLiteral("run"));
    QStringList clips;
    // Three clips in a subfolder, so the run stamps a fresh set of files.
    for (const char* name : {"run/a.mp4", "run/b.mp4", "run/c.mp4"}) {
        clips.append(m_dir.filePath(QString::fromLatin1(name)));
        test::makeClip(clips.last(), QStringLiteral("testsrc"), 25, kSize);
    }
    window.queue().videoList().AddEntries(clips);
    f.control<QRadioButton>("Option9")->click();
    // kPause is a duration; waiting three pauses lets any merged refresh from setup finish before
    // counting.
    f.control<QComboBox>("Combo6")->setCurrentIndex(4); // the file name, written per file
    QSignalSpy encoding(preview, &StampPreview::encoding);
    QTRY_VERIFY_WITH_TIMEOUT(!preview->picture().isNull(), 20000);
    QTest::qWait(int(StampPreview::kPause.count()) * 3);

    // Drops encodings caused by setup, so only those during the run are counted.
    encoding.clear();
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd(60000));
    QTest::qWait(int(StampPreview::kPause.count()) * 3);
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.\n3 stamped, 0 failed.")});
    // The whole run caused no drawing.
    QCOMPARE(encoding.size(), 0);

    // A change of the look during a run is drawn.
    bool changed = false;
    // std::exchange returns the old flag, so only the first dataChanged during the run moves the
    // stamp, once.
    connect(&window.queue().videoList(), &VideoList::dataChanged, &window, [&] {
        if (!std::exchange(changed, true))
            f.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Center"));
    });
    // The dialog fixture picks the first answer when asked about already stamped files.
    f.dialogs.nextFirst = true; // the files are stamped: stamp them again
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd(60000));
    QTest::qWait(int(StampPreview::kPause.count()) * 3);
    QVERIFY(changed);
    // Exactly one drawing for the one look change made during the run.
    QCOMPARE(encoding.size(), 1);
}

// Status, progress and rows other than the one drawn on must not redraw; moving that row away
// must.
void TestStampPreview::listChangesBesideTheVideoDrawNothing() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    auto* preview = window.findChild<StampPreview*>(QStringLiteral("StampPreview"));
    window.queue().videoList().AddEntry(m_clip);
    QSignalSpy encoding(preview, &StampPreview::encoding);
    QTRY_VERIFY_WITH_TIMEOUT(!preview->picture().isNull(), 20000);
    QTest::qWait(int(StampPreview::kPause.count()) * 3);
    encoding.clear();
    // Statuses, and rows after the one drawn on.
    const quint64 key = window.queue().videoList().keyAt(0);
    window.queue().videoList().setStatus(key, FileStatus::Stamping);
    window.queue().videoList().setProgress(key, 0.1, 12.0);
    window.queue().videoList().setProgress(key, 0.2, 10.0);
    window.queue().videoList().AddEntries(
        {QStringLiteral("/elsewhere/one.mp4"), QStringLiteral("/elsewhere/other.mp4")});
    // Removes one of the added rows, not the row drawn on.
    window.queue().videoList().removeAt(1);
    window.queue().videoList().clearStatuses();
    QTest::qWait(int(StampPreview::kPause.count()) * 3);
    QCOMPARE(encoding.size(), 0);
    // The video drawn on moves away: the picture follows.
    window.queue().videoList().exchangeRows(0, 1);
    // Only the start of encoding is awaited here, not the finished picture, hence the short
    // timeout.
    QTRY_COMPARE_WITH_TIMEOUT(encoding.size(), 1, 2000);
}

// A clock kind fills the stamp text box with a reading; the checkbox adds milliseconds to it but
// not to the user's own text.
void TestStampPreview::millisecondsShowInTheStampTextBox() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().videoList().AddEntry(m_clip);
    // The kind at index 18 shows a clock reading of 00:00:00 in the text box.
    f.control<QComboBox>("Combo6")->setCurrentIndex(18);
    auto* text = f.control<QPlainTextEdit>("Text5");
    QCOMPARE(text->toPlainText(), QStringLiteral("00:00:00"));
    // Clicking Check1 extends the reading by a dot and three digits.
    f.control<QCheckBox>("Check1")->click();
    QCOMPARE(text->toPlainText(), QStringLiteral("00:00:00.000"));
    // The own text is no clock: the tick leaves it alone.
    f.control<QComboBox>("Combo6")->setCurrentIndex(0);
    text->setPlainText(QStringLiteral("mine"));
    // Unchecking with the own text kind must leave the typed text unchanged.
    f.control<QCheckBox>("Check1")->click();
    QCOMPARE(text->toPlainText(), QStringLiteral("mine"));
}

// The full-size window shows the preview at one picture pixel per screen pixel, follows changes,
// reopens by double-click and scrolls to the stamp.
void TestStampPreview::fullSizeShowsTheVideosOwnPixels() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // The window is shown and exposed so geometry and device pixel ratio are real for the checks
    // below.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* preview = window.findChild<StampPreview*>(QStringLiteral("StampPreview"));
    window.queue().videoList().AddEntry(m_clip);
    // The picture takes the clip's own 320 x 240 size.
    QTRY_COMPARE_WITH_TIMEOUT(preview->picture().size(), kSize, 20000);
    // Scaled to fit in the window, whole in its own.
    QVERIFY(preview->pixmap().deviceIndependentSize().toSize() != kSize);

    f.control<QPushButton>("FullSizeButton")->click();
    auto* full = window.findChild<FullSizePreview*>(QStringLiteral("FullSizePreview"));
    QVERIFY(full);
    QVERIFY(full->isWindow());
    QTRY_VERIFY(full->isVisible());
    QCOMPARE(full->picture(), preview->picture());
    auto* shown = full->findChild<QLabel*>(QStringLiteral("FullSizePicture"));
    // One picture pixel to one screen pixel.
    QCOMPARE(shown->pixmap().size(), kSize);
    // Device-independent size times the device pixel ratio gives back the pixel size, so the
    // picture is not scaled on high-density screens.
    QCOMPARE(shown->pixmap().deviceIndependentSize().toSize() * full->devicePixelRatioF(),
             QSizeF(kSize).toSize());
    QVERIFY(full->windowTitle().contains(QStringLiteral("320 x 240")));

    // It follows the choices while it is open.
    const QImage before = full->picture();
    f.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Center"));
    QTRY_VERIFY_WITH_TIMEOUT(full->picture() != before && full->picture() == preview->picture(),
                             20000);

    // Double-click on the preview opens it again.
    full->close();
    QTRY_VERIFY(!full->isVisible());
    QTest::mouseDClick(preview, Qt::LeftButton);
    QTRY_VERIFY(full->isVisible());
    // The double-click must open the window without changing the video list.
    QCOMPARE(window.queue().videoList().count(), 1);
    // It opens over the window, not in a corner of the screen; Esc closes it.
    QVERIFY(full->frameGeometry().contains(window.frameGeometry().center()));
    QTest::keyClick(full, Qt::Key_Escape);
    QTRY_VERIFY(!full->isVisible());

    // A frame larger than the screen opens scrolled to where the stamp is.
    FullSizePreview large;
    large.showPicture(QImage(QSize(4000, 3000), QImage::Format_RGB888), QStringLiteral("large"));
    large.fitToPicture(&window);
    large.show();
    QVERIFY(QTest::qWaitForWindowExposed(&large));
    large.showPlace(QStringLiteral("Lower-right"));
    // A positive maximum makes sure there is something to scroll before the positions are checked.
    QVERIFY(large.horizontalScrollBar()->maximum() > 0);
    QCOMPARE(large.horizontalScrollBar()->value(), large.horizontalScrollBar()->maximum());
    QCOMPARE(large.verticalScrollBar()->value(), large.verticalScrollBar()->maximum());
    large.showPlace(QStringLiteral("Center-top"));
    QCOMPARE(large.verticalScrollBar()->value(), 0);
    // Center-top puts the vertical bar at the top and the horizontal bar at half its maximum, an
    // integer division, e.g. 2081 / 2 = 1040.
    QCOMPARE(large.horizontalScrollBar()->value(), large.horizontalScrollBar()->maximum() / 2);
}

// Adding, editing, removing, undoing and reordering further stamps must each redraw the preview to
// match the window's options.
void TestStampPreview::stampListEditsThePreviewFollows() {
    const QString logo = m_dir.filePath(QStringLiteral("logo.png"));
    // Makes a one-frame 64 x 32 yellow PNG to use as a picture stamp; a zero exit is required.
    QCOMPARE(test::runEncoder({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("color=c=yellow:s=64x32"),
                               QStringLiteral("-frames:v"), QStringLiteral("1"),
                               QStringLiteral("-update"), QStringLiteral("1"), logo}),
             0);
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    auto* preview = window.findChild<StampPreview*>(QStringLiteral("StampPreview"));
    window.queue().videoList().AddEntries({m_clip});
    StampsPanel& stamps = window.stamps();
    const auto showsTheChoices = [&] {
        const QImage expected = expectedPicture(window.readOptions(), m_clip, m_dir.path());
        return !expected.isNull() && rgb(preview->picture()) == expected;
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsTheChoices(), 20000);
    // Applies one change and waits until the picture has changed and matches the options; what
    // names the change in a failure.
    const auto followed = [&](const std::function<void()>& change, const char* what) {
        const QImage before = preview->picture();
        change();
        QTRY_VERIFY2_WITH_TIMEOUT(preview->picture() != before && showsTheChoices(), what, 20000);
    };
    auto* text = f.control<QPlainTextEdit>("Text5");
    QCOMPARE(stamps.rowCount(), 1);
    // With only the first text stamp, opacity is not offered.
    QVERIFY(!stamps.opacityBox()->isEnabled());

    // Adds a second row and selects it, so the typing below edits that stamp.
    followed([&] { f.control<QPushButton>("AddTextStampButton")->click(); }, "text added");
    QCOMPARE(stamps.rowCount(), 2);
    QCOMPARE(stamps.selectedRow(), 1);
    followed(
        [&] {
            text->selectAll();
            QTest::keyClicks(text, QStringLiteral("CAM 2"));
        },
        "text typed");
    // The typed text lands in the first further stamp, not in the first text stamp.
    QCOMPARE(window.readOptions().FurtherStamps.first().text.StampText, QStringLiteral("CAM 2"));
    // Where the picture will go, so that the order of the two shows.
    followed([&] { f.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Upper-right")); },
             "text moved to another corner");
    followed([&] { f.control<QRadioButton>("Option2")->setChecked(true); }, "text on a box");

    // The file dialog fixture returns the logo for the next file choice.
    f.dialogs.nextFiles = {logo};
    followed([&] { f.control<QPushButton>("AddPictureButton")->click(); }, "picture added");
    QCOMPARE(stamps.rowCount(), 3);
    QVERIFY(stamps.opacityBox()->isEnabled());
    // With a picture row selected, the stamp text box is disabled.
    QVERIFY(!text->isEnabled());
    followed([&] { stamps.opacityBox()->setValue(40); }, "opacity changed");
    followed([&] { stamps.sizeBox()->setValue(50); }, "size changed");

    // The first text stamp's row: the choices beside edit it, and it stays first.
    stamps.select(0);
    // The first text stamp's row cannot be removed and has no opacity.
    QVERIFY(!f.control<QPushButton>("RemoveStampButton")->isEnabled());
    QVERIFY(!stamps.opacityBox()->isEnabled());

    stamps.select(1);
    followed([&] { f.control<QPushButton>("RemoveStampButton")->click(); }, "text removed");
    // After removing the text row, only the picture stamp remains among further stamps.
    QCOMPARE(window.readOptions().FurtherStamps.size(), 1);
    QCOMPARE(window.readOptions().FurtherStamps.first().kind, FurtherStamp::Picture);
    followed([&] { f.control<QPushButton>("UndoStampButton")->click(); }, "removal undone");
    const QList<FurtherStamp> back = window.readOptions().FurtherStamps;
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[0].text.StampText, QStringLiteral("CAM 2"));
    // The undo brings back the text first and keeps the picture's 40% opacity set earlier.
    QCOMPARE(back[1].picture.OpacityPercent, 40);
    followed([&] { f.control<QPushButton>("StampDownButton")->click(); }, "text moved down");
    QCOMPARE(window.readOptions().FurtherStamps.last().kind, FurtherStamp::Text);
    // Moving down puts the text after the picture and keeps it selected in row 2.
    QCOMPARE(stamps.selectedRow(), 2);
    // A further text stamp of a running kind: its clock runs beside the first stamp's text.
    followed([&] { f.control<QComboBox>("Combo6")->setCurrentIndex(18); }, "kind changed");
    QCOMPARE(window.readOptions().FurtherStamps.last().text.StampKind, 18);
    // The clock kind makes the text box read-only, as its text comes from the clock.
    QVERIFY(text->isReadOnly());
    // Ctrl+Z in the list takes back the move and keeps the kind chosen since; the frames show
    // the stamp selected then.
    stamps.select(2);
    followed(
        [&] {
            // Focus is given to the list so that Ctrl+Z reaches it and undoes there.
            f.control<QListWidget>("StampList")->setFocus();
            QTest::keyClick(f.control<QListWidget>("StampList"), Qt::Key_Z, Qt::ControlModifier);
        },
        "move undone");
    // After the undo the text stamp is first again, still of kind 18, and row 1 is selected.
    QCOMPARE(window.readOptions().FurtherStamps.first().text.StampKind, 18);
    QCOMPARE(stamps.selectedRow(), 1);
    QCOMPARE(f.control<QComboBox>("Combo6")->currentIndex(), 18);
    QVERIFY(text->isReadOnly());

    // An SVG drawing, drawn beforehand at the size it takes on the video.
    const QString drawing = m_dir.filePath(QStringLiteral("logo.svg"));
    {
        QFile file(drawing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A 40 x 20 drawing with a 20 x 20 magenta square, so its size on the video shows in the
        // picture.
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                   "<rect width=\"20\" height=\"20\" fill=\"#ff00ff\"/></svg>");
    }
    f.dialogs.nextFiles = {drawing};
    followed([&] { f.control<QPushButton>("AddPictureButton")->click(); }, "drawing added");
    // The stamp keeps the chosen path as given.
    QCOMPARE(window.readOptions().FurtherStamps.last().picture.File, drawing);
}

// Creates the application and runs every test slot; the moc include is needed because the class
// with Q_OBJECT lives in this file.
QTEST_MAIN(TestStampPreview)
#include "TestStampPreview.moc"
