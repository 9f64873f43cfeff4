/*
 * Runs the main window through whole stamping runs that write real encoder output into a temporary
 * folder. Each test checks the files written, each row's statuses, the progress bar and batch
 * line, and the messages and questions the fixture's dialogs recorded. Every test builds a
 * WindowFixture, adds clips made by test::makeClip (or text files that are not video), sets
 * controls found by object name, clicks PushButton2 and waits for the run to end. The helpers in
 * the anonymous namespace look for the hidden staged file an encoder writes beside each output,
 * and scan /proc for processes still naming it. runActingWhileWriting uses that staged file's
 * growth to act in the middle of a run.
 */
#include "filelist/VideoList.h"
#include "settings/SettingsKeys.h"
#include "support/EncoderFixtures.h"
#include "support/WindowFixture.h"
#include "ui/CaptionedProgressBar.h"
#include "ui/VideoListView.h"
#include "ui/stamps/StampsPanel.h"

#include "platform/MediaInspector.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace orvelle;

namespace {

// A result is written under a hidden name beside its final one until it is known to be good.
QString stagedPrefix(const QString& output) {
    // For /tmp/d/long_Stamped.avi this gives ".long_Stamped.avi.orvelle-". The staged name starts
    // with this and goes on with text the helpers never rely on, so callers match by prefix only.
    return QStringLiteral(".") + QFileInfo(output).fileName() + QStringLiteral(".orvelle-");
}

// The hidden file an encoder is writing for `output`, if there is one.
QString stagedFileOf(const QString& output) {
    const QFileInfo final(output);
    // QDir::Hidden is needed because the name begins with a dot, and the trailing '*' matches
    // whatever follows the prefix.
    const QStringList staged = final.dir().entryList({stagedPrefix(output) + QLatin1Char('*')},
                                                     QDir::Files | QDir::Hidden);
    // Only the first match is returned. An empty QString means nothing is being staged for this
    // output, which callers test with isEmpty().
    return staged.isEmpty() ? QString() : final.dir().filePath(staged.first());
}

// Processes whose command line names the hidden file of `output`: an encoder still writing it.
// By its full path, so another test's file of the same name does not count.
int encodersWriting(const QString& output) {
    // The folder is joined with the prefix and converted to UTF-8 bytes, because /proc cmdline
    // files are raw bytes with a NUL between arguments. A substring match finds the path inside
    // any single argument, and the full path keeps same-named files in other folders from
    // matching.
    const QByteArray hidden = QFileInfo(output).dir().filePath(stagedPrefix(output)).toUtf8();
    int found = 0;
    // Every entry under /proc is tried. Entries without a readable cmdline, such as one whose
    // process has already exited, fail the open and are not counted.
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        QFile cmdline(processes.next() + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(hidden))
            ++found;
    }
    // Processes are counted, not arguments, so a process that names the file twice counts once.
    // The tests expect 1 while an encoder writes and 0 once the run has ended.
    return found;
}

// Every status the list showed for each path, in order, as the run set them.
struct StatusRecorder {
    // Listens to dataChanged for the whole life of the recorder and builds each path's history of
    // status texts as the run changes them.
    explicit StatusRecorder(VideoList& list) : m_list(list) {
        QObject::connect(&list, &VideoList::dataChanged, &list,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             // A change whose last column is before the status column cannot have
                             // altered a status, so it is ignored. A range ending at or past that
                             // column is read row by row.
                             if (to.column() < VideoList::StatusColumn)
                                 return;
                             for (int row = from.row(); row <= to.row(); ++row) {
                                 // Keyed by the path now at that row, so an entry that moves
                                 // during the run keeps a single history.
                                 QStringList& seen = shown[m_list.pathAt(row)];
                                 const QString status = m_list.statusTextAt(row);
                                 // Consecutive repeats collapse. An update that leaves the text
                                 // unchanged adds nothing, so a file that fails without a
                                 // percentage has exactly "waiting", "stamping", "failed".
                                 if (seen.isEmpty() || seen.last() != status)
                                     seen.append(status);
                             }
                         });
    }
    // Maps each path to its distinct successive statuses. A path never changed is absent, and
    // value() then gives an empty list.
    QHash<QString, QStringList> shown;

private:
    VideoList& m_list;
};

// The double-click interval, set for one test.
struct DoubleClickInterval {
    // Saves the application-wide interval before changing it, so the destructor restores it even
    // when the test fails or skips partway through.
    explicit DoubleClickInterval(int ms) : m_saved(QApplication::doubleClickInterval()) {
        QApplication::setDoubleClickInterval(ms);
    }
    ~DoubleClickInterval() { QApplication::setDoubleClickInterval(m_saved); }

private:
    int m_saved;
};

} // namespace

// QTest runs each private slot as one test and calls init before each. A slot ending in _data
// supplies the rows for the slot of the same name.
class TestStartStamping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void stampsTheListAndSaysDone();
    void outputFolderFromTheEndMessage();
    void emptyList();
    void missingOutputFolder();
    void missingOutputFolderIsOfferedFirst_data();
    void missingOutputFolderIsOfferedFirst();
    void invalidClockCorrectionIsRefusedAtStart();
    void unwritableOutputFolderIsRefusedAtStart();
    void secondClickOfADoubleClickIsRefusedButChoicesAreStored();
    void escStopsTheEncoderAndKeepsTheList();
    void startButtonStopsARun();
    void closingDuringARunAsksFirst();
    void statusOfEachFileFromARealRun();
    void percentSignsInANameAreShownAsThey();
    void endMessageAndEncoderMessagesSayWhatHappened();
    void twoAtOnceStampEveryFileOnce();
    void dragDuringARunStampsEachQueuedFileOnce();
    void closeQuestionLeftOpenHoldsNothingUp();
    void closingWhileTheOnlyFileIsInspectedSaysNothing();
    void furtherStampSelectedDuringARunKeepsItsText();

private:
    // Makes a real clip with `frames` frames at `size` in the test's folder and returns its path.
    // Longer, larger clips give a test time to act while the clip is encoded.
    QString clip(const QString& name, int frames = 3, const QSize& size = QSize(96, 64));
    // Writes text that is not video under the given name, so stamping it fails. It is also used to
    // put a plain file where a folder would be needed.
    QString brokenClip(const QString& name);
    // Runs the list; `during` acts once while the encoder writes `output`.
    void runActingWhileWriting(test::WindowFixture& f, const QString& output,
                               const std::function<void()>& during, bool* acted);
    // Recreated by init for each test. Replacing it deletes the previous folder together with
    // everything written into it.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestStartStamping::init() {
    m_dir.reset(new QTemporaryDir);
}

QString TestStartStamping::clip(const QString& name, int frames, const QSize& size) {
    const QString path = m_dir->filePath(name);
    test::makeClip(path, QStringLiteral("testsrc"), frames, size);
    return path;
}

QString TestStartStamping::brokenClip(const QString& name) {
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // A failed open leaves no file, but the path is returned either way.
    if (file.open(QIODevice::WriteOnly))
        file.write("this is no video");
    return path;
}

void TestStartStamping::runActingWhileWriting(test::WindowFixture& f, const QString& output,
                                              const std::function<void()>& during, bool* acted) {
    *acted = false;
    QTimer watch;
    // The lambda captures by reference. That holds because the timer is stopped and destroyed
    // before this function returns.
    connect(&watch, &QTimer::timeout, &f.window(), [&] {
        // A staged file with bytes in it means the encoder has begun writing this output. Before
        // that, stagedFileOf returns an empty string, and a QFileInfo of it has size 0. The flag
        // makes `during` run at most once per call.
        if (!*acted && QFileInfo(stagedFileOf(output)).size() > 0) {
            *acted = true;
            during();
        }
    });
    // The timer polls every 10 ms. Timeouts arrive only while events are processed, so `during`
    // runs inside the wait below, on the window's thread.
    watch.start(10);
    f.control<QPushButton>("PushButton2")->click();
    // A failed check here returns from this helper only. The caller then tests *acted itself and
    // skips or fails.
    QVERIFY(f.waitForRunEnd());
    watch.stop();
}

void TestStartStamping::stampsTheListAndSaysDone() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().videoList().AddEntries(
        {clip(QStringLiteral("one.mp4")), clip(QStringLiteral("two.avi"))});
    f.control<QComboBox>("Combo6")->setCurrentIndex(4); // the file name
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    const QString out = m_dir->filePath(QStringLiteral("out"));
    f.control<QLineEdit>("Text1")->setText(out);
    // The preview first shows the first file's name and is then overwritten. After the run it must
    // still hold the edited text.
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(), QStringLiteral("one.mp4"));
    f.control<QPlainTextEdit>("Text5")->setPlainText(QStringLiteral("edited preview"));

    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());

    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("out/one.mp4"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("out/two.avi"))));
    // There is exactly one message, the end of the run. It has no icon and offers one action to
    // open the output folder, and that action was not taken.
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Orvelle"));
    QCOMPARE(f.dialogs.shown[0].text, QStringLiteral("Done.\n2 stamped, 0 failed."));
    QCOMPARE(f.dialogs.shown[0].icon, Dialogs::Icon::None);
    QCOMPARE(f.dialogs.actionsOffered, QStringList{QStringLiteral("&Open Output Folder")});
    QVERIFY(f.dialogs.foldersOpened.isEmpty());
    // After the run the bar is back at 0 with its idle caption.
    auto* bar = f.control<CaptionedProgressBar>("ProgressBar1");
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->caption(), QStringLiteral("Progress Bar"));
    QVERIFY(!window.busy().isBusy());
    QVERIFY(!window.run().batchRun().isRunning());
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(), QStringLiteral("edited preview"));
    QCOMPARE(f.control<QPushButton>("PushButton2")->text(), QStringLiteral("&Start Stamping"));
    QCOMPARE(window.queue().videoList().statusTextAt(0), QStringLiteral("stamped"));
    // The detail names the full output path, which is inside the chosen folder.
    QCOMPARE(window.queue().videoList().statusDetailAt(1),
             QStringLiteral("Stamped into ") + m_dir->filePath(QStringLiteral("out/two.avi")));
}

void TestStartStamping::outputFolderFromTheEndMessage() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().videoList().AddEntry(clip(QStringLiteral("here.mp4")));
    // Option9 puts each result beside its source, so the folder offered is the test's own folder.
    f.control<QRadioButton>("Option9")->click();
    // nextAction makes the fixture take the action the end message offers.
    f.dialogs.nextAction = true;
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    QCOMPARE(f.dialogs.foldersOpened, QStringList{m_dir->path()});
    QCOMPARE(f.dialogs.shown.size(), 1);

    // Without a file manager, the user is told rather than left waiting.
    f.dialogs.canOpenFolders = false;
    f.dialogs.nextAction = true;
    f.dialogs.nextFirst = true; // the file is stamped: stamp it again
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    // Messages from the first run are not cleared, so last() is the notice that follows the second
    // end message.
    QCOMPARE(f.dialogs.texts().last(),
             QStringLiteral("No file manager could open the folder %1.").arg(m_dir->path()));
}

void TestStartStamping::emptyList() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // With nothing queued the click still ends the same way. The only message is the refusal, and
    // busy must be cleared afterwards.
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("No files added.")});
    QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Orvelle"));
    QVERIFY(!window.busy().isBusy());
}

void TestStartStamping::missingOutputFolder() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    const QString source = clip(QStringLiteral("a.mp4"));
    window.queue().videoList().AddEntry(source);
    // Named relative to nothing, it cannot be offered to be made.
    f.control<QLineEdit>("Text1")->setText(QStringLiteral("nowhere/at/all"));
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    // Only the refusal is shown, and no question is asked for a path with no anchor.
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Folder does not exist. Please select another folder.")});

    // Next to the source, the folder text is not looked at.
    f.dialogs.shown.clear();
    f.control<QRadioButton>("Option9")->click();
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.\n1 stamped, 0 failed.")});
    // With Option9 the result takes the source's base name plus "_Stamped" and its extension:
    // a.mp4 becomes a_Stamped.mp4.
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a_Stamped.mp4"))));
}

// The three rows cover a missing folder that is made and stamped into, one the user declines, and
// one that cannot be made because plain.txt is a regular file where a parent folder is needed.
void TestStartStamping::missingOutputFolderIsOfferedFirst_data() {
    QTest::addColumn<QString>("folder"); // below the test's folder
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("stamped");
    QTest::newRow("created on request") << QStringLiteral("new/deeper") << true << true;
    QTest::newRow("declined") << QStringLiteral("new/deeper") << false << false;
    QTest::newRow("cannot be made") << QStringLiteral("plain.txt/below") << true << false;
}

void TestStartStamping::missingOutputFolderIsOfferedFirst() {
    QFETCH(QString, folder);
    QFETCH(bool, create);
    QFETCH(bool, stamped);
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().videoList().AddEntry(clip(QStringLiteral("a.mp4")));
    // Made in every row, so that the third row's path runs through a plain file.
    brokenClip(QStringLiteral("plain.txt"));
    const QString chosen = m_dir->filePath(folder);
    // A trailing slash is added to the field, yet the question names the folder without it, in
    // native separators.
    f.control<QLineEdit>("Text1")->setText(chosen + QLatin1Char('/'));
    // nextFirst picks the first answer offered, "&Create Folder", and false picks "Cancel".
    f.dialogs.nextFirst = create;
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());

    QCOMPARE(f.dialogs.questions,
             QStringList{QStringLiteral("The folder %1 does not exist yet. Create it and stamp "
                                        "into it?")
                             .arg(QDir::toNativeSeparators(chosen))});
    QCOMPARE(f.dialogs.answersOffered,
             (QStringList{QStringLiteral("&Create Folder"), QStringLiteral("Cancel")}));
    if (stamped) {
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.\n1 stamped, 0 failed.")});
        QVERIFY(QFile::exists(QDir(chosen).filePath(QStringLiteral("a.mp4"))));
    } else if (!create) {
        // The user's own answer needs no second box.
        QVERIFY(f.dialogs.texts().isEmpty());
        QVERIFY(!QFileInfo(chosen).exists());
    } else {
        // Creation was tried and failed, so the same refusal as for an unusable folder follows the
        // question, and nothing is left on disk.
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral(
                                        "Folder does not exist. Please select another folder.")});
        QVERIFY(!QFileInfo(chosen).exists());
    }
}

void TestStartStamping::unwritableOutputFolderIsRefusedAtStart() {
    // Root may write into a folder of any mode; an immutable folder refuses even root.
    const QString folder = m_dir->filePath(QStringLiteral("sealed"));
    QVERIFY(QDir().mkpath(folder));
    // Returns true only when chattr exits with 0. A program that cannot start or that crashes
    // gives another value.
    const auto chattr = [&](const char* flag) {
        return QProcess::execute(QStringLiteral("chattr"), {QLatin1String(flag), folder}) == 0;
    };
    // Without the attribute set the case cannot be built, so the test skips.
    if (!chattr("+i"))
        QSKIP("chattr +i is needed to make a folder no one may write into");
    // A non-null dummy pointer is needed because unique_ptr calls its deleter only for a non-null
    // pointer. On any return, including a failed check, the deleter clears the attribute so the
    // temporary folder can be removed.
    const std::unique_ptr<void, std::function<void(void*)>> unseal(reinterpret_cast<void*>(1),
                                                                   [&](void*) { chattr("-i"); });
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().videoList().AddEntry(clip(QStringLiteral("a.mp4")));
    f.control<QLineEdit>("Text1")->setText(folder);
    QStringList started;
    // Every status shown for the first row is recorded. If the run had begun that file, "stamping"
    // would be among them.
    connect(&window.queue().videoList(), &VideoList::dataChanged, &window,
            [&] { started.append(window.queue().videoList().statusTextAt(0)); });
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    // The message carries the system's reason for the refused write, in native separators.
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Cannot write into %1: Operation not permitted.")
                             .arg(QDir::toNativeSeparators(folder))});
    // Found before any file began.
    QVERIFY(!started.contains(QStringLiteral("stamping")));
}

void TestStartStamping::invalidClockCorrectionIsRefusedAtStart() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().videoList().AddEntry(clip(QStringLiteral("a.mp4")));
    f.control<QRadioButton>("Option9")->click();
    auto* clock = f.control<QLineEdit>("ClockCorrection");
    // The field first holds a well-formed value and then a malformed one. The message quotes
    // "-1:00:0x", so the check at start reads what the field holds at that moment.
    clock->setText(QStringLiteral("-1:00:00"));
    clock->setText(QStringLiteral("-1:00:0x"));
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral(
                 "The clock correction \"-1:00:0x\" cannot be used. It takes \u00b1[D:]HH:MM:SS: "
                 "-01:00:00 for a camera an hour ahead, +2:00:00:00 for one two days behind, or "
                 "nothing.")});
    // The run is refused before any encoding, so no output exists.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("a_Stamped.mp4"))));

    // Emptied, the field asks for no correction and the run goes ahead.
    f.dialogs.shown.clear();
    clock->clear();
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    // An empty field passes the check, and the same file is then stamped.
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.\n1 stamped, 0 failed.")});
}

void TestStartStamping::secondClickOfADoubleClickIsRefusedButChoicesAreStored() {
    // A minute-long interval makes every click during the run fall inside a double click.
    const DoubleClickInterval slowHands(60000);
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 150 frames at 640x360 in each clip keep the run going long enough for the timer to act.
    window.queue().videoList().AddEntries({clip(QStringLiteral("x.mp4"), 150, QSize(640, 360)),
                                           clip(QStringLiteral("y.mp4"), 150, QSize(640, 360))});
    f.control<QRadioButton>("Option9")->click();
    auto* list = window.findChild<QWidget*>(QStringLiteral("ListView1"));

    int actedDuringRun = 0;
    QTimer during;
    connect(&during, &QTimer::timeout, &window, [&] {
        // The timer acts once, and only after the run has begun.
        if (!window.run().batchRun().isRunning() || actedDuringRun > 0)
            return;
        ++actedDuringRun;
        // A failed check inside the lambda returns from the lambda only, but the failure is still
        // recorded.
        QVERIFY(window.busy().isBusy());
        // Clicking PushButton2, pressing Delete in the list and clicking PushButton7 all come to
        // nothing: afterwards both files remain and both are stamped. The combo change is a stored
        // choice and reaches the Position setting.
        f.control<QPushButton>("PushButton2")->click();
        QTest::keyClick(list, Qt::Key_Delete);
        f.control<QPushButton>("PushButton7")->click();
        f.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Center"));
    });
    during.start(5);
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    during.stop();

    QCOMPARE(actedDuringRun, 1);
    QCOMPARE(window.queue().videoList().count(), 2);
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.\n2 stamped, 0 failed.")});
    QCOMPARE(f.setting(keys::Position), QStringLiteral("Center"));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("x_Stamped.mp4"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("y_Stamped.mp4"))));
}

void TestStartStamping::escStopsTheEncoderAndKeepsTheList() {
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    const QStringList files = {clip(QStringLiteral("long.avi"), 250, QSize(640, 360)),
                               clip(QStringLiteral("next.avi")), clip(QStringLiteral("last.avi"))};
    window.queue().videoList().AddEntries(files);
    f.control<QRadioButton>("Option9")->click();
    // One at a time: the files after the one stopped have not started.
    f.control<QSpinBox>("FilesAtOnce")->setValue(1);
    const QString output = m_dir->filePath(QStringLiteral("long_Stamped.avi"));

    bool pressed = false;
    int encodersWhenPressed = 0;
    // Esc is pressed once the encoder has put bytes into the staged file, and the encoder count is
    // taken just before.
    runActingWhileWriting(
        f, output,
        [&] {
            QCOMPARE(f.control<QPushButton>("PushButton2")->text(),
                     QStringLiteral("&Stop Stamping"));
            encodersWhenPressed = encodersWriting(output);
            QTest::keyClick(&window, Qt::Key_Escape);
        },
        &pressed);

    // If the clip finishes before the 10 ms poll sees it, there is nothing left to stop, so the
    // test skips rather than fails.
    if (!pressed)
        QSKIP("the encode ended before Esc could be pressed");
    // Exactly one process named the staged file while it was written, and none does after the
    // stop.
    QCOMPARE(encodersWhenPressed, 1);
    QVERIFY(!window.run().batchRun().isRunning());
    QCOMPARE(encodersWriting(output), 0);
    QVERIFY(stagedFileOf(output).isEmpty());
    QVERIFY(!QFile::exists(output));
    // Stopping leaves every entry in place and in order. Only the first shows "stopped", because
    // the others were never started.
    QCOMPARE(window.queue().videoList().paths(), files);
    QCOMPARE(window.queue().videoList().statusTextAt(0), QStringLiteral("stopped"));
    QCOMPARE(window.queue().videoList().statusTextAt(1), QStringLiteral("waiting"));
    QCOMPARE(window.queue().videoList().statusTextAt(2), QStringLiteral("waiting"));
    // The stopped file counts among those not stamped: 0 + 0 + 3 gives all 3 entries.
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Stopped.\n0 stamped before the stop, 0 failed, 3 not "
                                        "stamped.")});
    // With nothing stamped, no folder is offered.
    QVERIFY(f.dialogs.actionsOffered.isEmpty());
    // QDir::Hidden makes staged leftovers count as well, and the list must be empty.
    QCOMPARE(
        QDir(m_dir->path()).entryList({QStringLiteral("*_Stamped*")}, QDir::Files | QDir::Hidden),
        QStringList());
}

void TestStartStamping::startButtonStopsARun() {
    // A zero interval means no two clicks form a double click, so a second click on PushButton2
    // during the run stops it.
    const DoubleClickInterval quickHands(0);
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().videoList().AddEntries(
        {clip(QStringLiteral("first.mp4")),
         clip(QStringLiteral("second.avi"), 250, QSize(640, 360))});
    f.control<QRadioButton>("Option9")->click();
    // One at a time: the first file is done before the second starts.
    f.control<QSpinBox>("FilesAtOnce")->setValue(1);
    bool clicked = false;
    // The click comes while the second, longer file is being written, after the first is finished.
    runActingWhileWriting(
        f, m_dir->filePath(QStringLiteral("second_Stamped.avi")),
        [&] { f.control<QPushButton>("PushButton2")->click(); }, &clicked);
    if (!clicked)
        QSKIP("the encode ended before the button could be clicked");
    QVERIFY(!window.run().batchRun().isRunning());
    // 1 + 0 + 1 gives both entries: the first was done before the stop and the second was stopped.
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Stopped.\n1 stamped before the stop, 0 failed, 1 not "
                                        "stamped.")});
    // Something was stamped, so the folder is offered, unlike a stop where nothing was done.
    QCOMPARE(f.dialogs.actionsOffered, QStringList{QStringLiteral("&Open Output Folder")});
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("first_Stamped.mp4"))));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("second_Stamped.avi"))));
}

void TestStartStamping::closingDuringARunAsksFirst() {
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    window.queue().videoList().AddEntry(clip(QStringLiteral("long.avi"), 250, QSize(640, 360)));
    f.control<QRadioButton>("Option9")->click();
    const QString output = m_dir->filePath(QStringLiteral("long_Stamped.avi"));

    // "Keep stamping": the window stays and the run goes on to its end.
    bool closed = false;
    // nextFirst is not set, and the answer taken is the second one, "Keep stamping".
    runActingWhileWriting(
        f, output, [&] { window.close(); }, &closed);
    if (!closed)
        QSKIP("the encode ended before the window could be closed");
    QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("Stop stamping and close?")});
    QCOMPARE(f.dialogs.answersOffered,
             (QStringList{QStringLiteral("Stop and close"), QStringLiteral("Keep stamping")}));
    QVERIFY(window.isVisible());
    QVERIFY(QFile::exists(output));
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.\n1 stamped, 0 failed.")});

    // "Stop and close": the encoder ends, its partial output goes, no message follows.
    f.dialogs.shown.clear();
    // The result is removed before the second run, so its absence afterwards shows that the
    // stopped encode left nothing.
    QFile::remove(output);
    f.dialogs.nextFirst = true; // the file is stamped: stamp it again
    runActingWhileWriting(
        f, output,
        [&] {
            // Set again inside the action so that the close question also takes its first answer,
            // "Stop and close".
            f.dialogs.nextFirst = true;
            window.close();
        },
        &closed);
    if (!closed)
        QSKIP("the encode ended before the window could be closed");
    // Closing ends the run and its encoder, and leaves neither the staged nor the final file, and
    // no end message.
    QVERIFY(!window.isVisible());
    QVERIFY(!window.run().batchRun().isRunning());
    QCOMPARE(encodersWriting(output), 0);
    QVERIFY(stagedFileOf(output).isEmpty());
    QVERIFY(!QFile::exists(output));
    QVERIFY(f.dialogs.texts().isEmpty());
}

void TestStartStamping::statusOfEachFileFromARealRun() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // 750 frames give the good file an encode long enough for several percentages. The broken file
    // fails between two files that succeed.
    const QString good = clip(QStringLiteral("good.mp4"), 750, QSize(640, 360));
    const QString bad = brokenClip(QStringLiteral("bad.mp4"));
    const QString last = clip(QStringLiteral("last.mp4"), 100, QSize(640, 360));
    window.queue().videoList().AddEntries({good, bad, last});
    f.control<QRadioButton>("Option9")->click();
    f.control<QSpinBox>("FilesAtOnce")->setValue(1);
    StatusRecorder statuses(window.queue().videoList());
    QStringList batchLines;
    auto* line = f.control<QLabel>("BatchLine");
    // Polling every 2 ms records each distinct BatchLine text in order. A text shown for less time
    // than that can be missed.
    QTimer watch;
    connect(&watch, &QTimer::timeout, &window, [&] {
        if (batchLines.isEmpty() || batchLines.last() != line->text())
            batchLines.append(line->text());
    });
    watch.start(2);
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    watch.stop();

    const QStringList goodShown = statuses.shown.value(good);
    // value(i) gives an empty string past the end, so a short history fails the comparison instead
    // of crashing.
    QCOMPARE(goodShown.value(0), QStringLiteral("waiting"));
    QCOMPARE(goodShown.value(1), QStringLiteral("stamping"));
    QCOMPARE(goodShown.last(), QStringLiteral("stamped"));
    // The encoder's own report moves the percentage, up to the whole; the time left is in
    // the line below the bar, so the column's text stays short.
    const QRegularExpression stamping(QStringLiteral("^stamping (\\d+)%$"));
    // Percentages are taken from the "stamping N%" statuses. They must never fall and must reach
    // 100.
    QList<int> percents;
    for (const QString& status : goodShown)
        if (const QRegularExpressionMatch match = stamping.match(status); match.hasMatch())
            percents.append(match.captured(1).toInt());
    QVERIFY2(!percents.isEmpty(), qPrintable(goodShown.join(QLatin1Char('|'))));
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(percents.last(), 100);

    // The broken file has exactly three statuses, with no percentage between them.
    QCOMPARE(statuses.shown.value(bad),
             (QStringList{QStringLiteral("waiting"), QStringLiteral("stamping"),
                          QStringLiteral("failed")}));
    // The row's detail carries the encoder's own error text.
    QVERIFY(window.queue().videoList().statusDetailAt(1).contains(QStringLiteral("Invalid data")));
    // Before the encoder reports, the line only counts; then it tells the time left.
    const auto shownLine = [&](const QString& start, const QString& end) {
        return std::any_of(batchLines.begin(), batchLines.end(), [&](const QString& text) {
            return text.startsWith(start) && text.endsWith(end);
        });
    };
    QCOMPARE(statuses.shown.value(last).last(), QStringLiteral("stamped"));
    // The first batch line is the bare count, shown before any report allows a time to be
    // estimated.
    QVERIFY2(batchLines.contains(QStringLiteral("file 1 of 3 \u00b7 estimating\u2026")),
             qPrintable(batchLines.join(QLatin1Char('|'))));
    QVERIFY(shownLine(QStringLiteral("file 1 of 3 \u00b7 "), QStringLiteral(" left")));
    QVERIFY(shownLine(QStringLiteral("file 3 of 3 \u00b7 "), QStringLiteral(" left")));
    // The line is empty once the run has ended.
    QVERIFY(line->text().isEmpty());
    QCOMPARE(f.dialogs.texts().size(), 1);
    // The one message counts both outcomes and then lists each failed file by name with its
    // reason.
    QVERIFY(f.dialogs.texts()[0].startsWith(
        QStringLiteral("Done.\n2 stamped, 1 failed.\n\n1 file could not be stamped:\nbad.mp4: ")));
}

void TestStartStamping::endMessageAndEncoderMessagesSayWhatHappened() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    VideoList& list = window.queue().videoList();
    list.AddEntry(brokenClip(QStringLiteral("bad.mp4")));
    f.control<QRadioButton>("Option9")->click();
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    QCOMPARE(f.dialogs.texts().size(), 1);
    // With no success the message opens with "Nothing was stamped." instead of "Done.".
    QVERIFY2(f.dialogs.texts()[0].startsWith(QStringLiteral("Nothing was stamped.\n0 stamped, 1 "
                                                            "failed.\n\n1 file could not be")),
             qPrintable(f.dialogs.texts()[0]));

    // A file the encoder stamped without a word has that said for it.
    list.AddEntry(clip(QStringLiteral("good.mp4")));
    f.dialogs.shown.clear();
    // bad.mp4 is still in the list and fails again, so the second message counts 1 stamped and 1
    // failed.
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    QVERIFY(f.dialogs.texts()[0].startsWith(QStringLiteral("Done.\n1 stamped, 1 failed.")));
    // Row 1 is good.mp4. Its EncoderMessagesRole holds fixed text in place of empty encoder
    // output.
    QCOMPARE(list.index(1).data(VideoList::EncoderMessagesRole).toByteArray(),
             QByteArray("The encoder reported nothing."));
}

void TestStartStamping::percentSignsInANameAreShownAsThey() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // The name contains %p and %m, which QProgressBar's format would replace. It must appear
    // literally in the bar and in the output name.
    window.queue().videoList().AddEntry(clip(QStringLiteral("sale%p%m.mp4"), 150, QSize(640, 360)));
    f.control<QRadioButton>("Option9")->click();
    auto* bar = f.control<CaptionedProgressBar>("ProgressBar1");
    QStringList shown;
    QTimer watch;
    // Every distinct bar text is collected, polling every millisecond.
    connect(&watch, &QTimer::timeout, &window, [&] {
        if (!shown.contains(bar->text()))
            shown.append(bar->text());
    });
    watch.start(1);
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    watch.stop();
    QVERIFY2(shown.contains(QStringLiteral("Processing: sale%p%m.mp4")),
             qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("sale%p%m_Stamped.mp4"))));
}

void TestStartStamping::twoAtOnceStampEveryFileOnce() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    QStringList clips;
    // The five clips have different frame counts, so the two files at work finish at different
    // times.
    for (const auto& [name, frames] : {std::pair{"long.mp4", 400},
                                       {"short.mp4", 25},
                                       {"middle.mp4", 150},
                                       {"tiny.mp4", 10},
                                       {"last.mp4", 60}})
        clips.append(clip(QString::fromLatin1(name), frames, QSize(320, 240)));
    window.queue().videoList().AddEntries(clips);
    f.control<QRadioButton>("Option9")->click();
    f.control<QSpinBox>("FilesAtOnce")->setValue(2);
    StatusRecorder statuses(window.queue().videoList());
    int mostAtWork = 0;
    QStringList batchLines;
    QList<int> barValues;
    QSet<QString> barTexts;
    auto* bar = f.control<CaptionedProgressBar>("ProgressBar1");
    // Idle, the bar says nothing.
    QCOMPARE(bar->text(), QString());
    auto* batchLine = f.control<QLabel>("BatchLine");
    // On every list change this samples the bar text, the largest number of rows in Stamping, each
    // new batch line, and, while running, the bar value.
    connect(&window.queue().videoList(), &VideoList::dataChanged, &window, [&] {
        barTexts.insert(bar->text());
        mostAtWork =
            std::max(mostAtWork, window.queue().videoList().countWith(FileStatus::Stamping));
        const QString line = batchLine->text();
        if (!line.isEmpty() && (batchLines.isEmpty() || batchLines.last() != line))
            batchLines.append(line);
        if (window.run().batchRun().isRunning())
            barValues.append(bar->value());
    });
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());

    // Two files were at work at some point, and never more.
    QCOMPARE(mostAtWork, 2);
    // The bar names what is at work, both files when there are two, and no count of its own.
    QVERIFY2(barTexts.contains(QStringLiteral("Processing: long.mp4, short.mp4")),
             qPrintable(barTexts.values().join(QLatin1Char('|'))));
    // Every text seen is either empty or names one or two files, with no count.
    for (const QString& text : std::as_const(barTexts))
        QVERIFY2(
            text.isEmpty() ||
                QRegularExpression(QStringLiteral("^Processing: [a-z]+\\.mp4(, [a-z]+\\.mp4)?$"))
                    .match(text)
                    .hasMatch(),
            qPrintable(text));
    QCOMPARE(bar->text(), QString());
    for (const QString& source : clips) {
        const QStringList shown = statuses.shown.value(source);
        // Each file enters "stamping" exactly once, even though the list changes many times during
        // the run.
        QCOMPARE(shown.count(QStringLiteral("stamping")), 1);
        QCOMPARE(shown.last(), QStringLiteral("stamped"));
        QVERIFY(QFile::exists(QFileInfo(source).dir().filePath(
            QFileInfo(source).completeBaseName() + QStringLiteral("_Stamped.mp4"))));
    }
    // Each file once: no second result under another name.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*_Stamped*")}).size(), clips.size());
    QCOMPARE(f.dialogs.texts().value(0), QStringLiteral("Done.\n5 stamped, 0 failed."));
    // The line names both files at work; the bar follows the whole batch and never goes back.
    QVERIFY2(std::any_of(batchLines.begin(), batchLines.end(),
                         [](const QString& line) {
                             return line.startsWith(QStringLiteral("files ")) &&
                                    line.contains(QStringLiteral(" of 5"));
                         }),
             qPrintable(batchLines.join(QLatin1Char('|'))));
    // Bar values never fall, and the last one sampled is at least 90.
    QVERIFY(std::is_sorted(barValues.begin(), barValues.end()));
    QVERIFY(!barValues.isEmpty() && barValues.last() >= 90);
}

void TestStartStamping::dragDuringARunStampsEachQueuedFileOnce() {
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    // The long clip keeps a.mp4 in the encoder while the drag happens.
    const QString a = clip(QStringLiteral("a.mp4"), 750, QSize(640, 360));
    const QString b = clip(QStringLiteral("b.mp4"));
    const QString c = clip(QStringLiteral("c.mp4"));
    VideoList& list = window.queue().videoList();
    list.AddEntries({a, b, c});
    f.control<QRadioButton>("Option9")->click();
    auto* view = f.control<VideoListView>("ListView1");
    // Gives the centre of a row's rectangle in viewport coordinates, where the mouse events are
    // sent.
    const auto centerOf = [&](int row) { return view->visualRect(list.index(row)).center(); };

    // While a.mp4 is being stamped, it is dragged onto b.mp4.
    bool dragged = false;
    runActingWhileWriting(
        f, m_dir->filePath(QStringLiteral("a_Stamped.mp4")),
        [&] {
            // Only a selected entry is moved by dragging; pressing elsewhere selects rows.
            view->setCurrentIndex(list.index(0));
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centerOf(0));
            QTest::mouseMove(view->viewport(), centerOf(1));
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centerOf(1));
        },
        &dragged);
    QVERIFY2(dragged, "the encode ended before the entry could be dragged");

    // The dragged entry now sits after b.mp4.
    QCOMPARE(list.paths(), (QStringList{b, a, c}));
    const QStringList outputs = {QStringLiteral("b_Stamped.mp4"), QStringLiteral("a_Stamped.mp4"),
                                 QStringLiteral("c_Stamped.mp4")};
    // Each row, after the move, reports its own output, so a status follows its entry and not the
    // row number.
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(list.statusTextAt(row), QStringLiteral("stamped"));
        QCOMPARE(list.statusDetailAt(row),
                 QStringLiteral("Stamped into ") + m_dir->filePath(outputs[row]));
    }
    // Sorted by name the outputs are a, b, c, which is outputs[1], [0], [2]. No staged or
    // duplicate file remains.
    QCOMPARE(QDir(m_dir->path())
                 .entryList({QStringLiteral("*_Stamped*")}, QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{outputs[1], outputs[0], outputs[2]}));
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.\n3 stamped, 0 failed.")});
}

void TestStartStamping::closeQuestionLeftOpenHoldsNothingUp() {
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    window.queue().videoList().AddEntries(
        {clip(QStringLiteral("first.avi"), 250, QSize(640, 360)),
         clip(QStringLiteral("second.avi"), 750, QSize(640, 360))});
    f.control<QRadioButton>("Option9")->click();
    const QString first = m_dir->filePath(QStringLiteral("first_Stamped.avi"));
    const QString second = m_dir->filePath(QStringLiteral("second_Stamped.avi"));

    // The question stays open until the first result is in place and the next file is being
    // stamped; then "Stop and close".
    bool nextStartedWhileAsked = false;
    bool closed = false;
    runActingWhileWriting(
        f, first,
        [&] {
            // whileAsking runs while the close question is open. It waits up to 60 s until the
            // first output is final and the second file's staging has begun, which shows the run
            // going on behind the question.
            f.dialogs.whileAsking = [&] {
                nextStartedWhileAsked = QTest::qWaitFor(
                    [&] { return QFile::exists(first) && !stagedFileOf(second).isEmpty(); }, 60000);
            };
            f.dialogs.nextFirst = true;
            window.close();
        },
        &closed);
    QVERIFY2(closed, "the encode ended before the window could be closed");
    QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("Stop stamping and close?")});
    QVERIFY(nextStartedWhileAsked);
    QVERIFY(!window.isVisible());
    // The result checked while the question was open stays; the stopped one leaves nothing.
    QCOMPARE(test::frameCount(first), 250);
    QCOMPARE(window.queue().videoList().statusTextAt(0), QStringLiteral("stamped"));
    QCOMPARE(window.queue().videoList().statusTextAt(1), QStringLiteral("stopped"));
    // The stopped second file leaves no final file, no staged file and no encoder.
    QVERIFY(!QFile::exists(second));
    QVERIFY(stagedFileOf(second).isEmpty());
    QCOMPARE(encodersWriting(second), 0);
    QVERIFY(f.dialogs.texts().isEmpty());
}

void TestStartStamping::closingWhileTheOnlyFileIsInspectedSaysNothing() {
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    window.queue().videoList().AddEntry(clip(QStringLiteral("held.mp4")));
    f.control<QRadioButton>("Option9")->click();
    // The inspection's answer is held until the window has closed.
    const auto held = std::make_shared<std::atomic<bool>>(true);
    const auto entered = std::make_shared<std::atomic<bool>>(false);
    // The inspector signals that it has been entered, waits in 5 ms steps until released, and then
    // calls InspectMedia on the path.
    window.run().batchRun().setInspector([held, entered](const QString& path) {
        *entered = true;
        while (*held)
            QThread::msleep(5);
        return InspectMedia(path);
    });
    f.control<QPushButton>("PushButton2")->click();
    // Waits up to 10 s for the inspection to begin, so the close happens while it is held.
    QTRY_VERIFY_WITH_TIMEOUT(*entered, 10000);
    f.dialogs.nextFirst = true;
    // The close is answered "Stop and close" while the inspection still waits. Releasing it
    // afterwards lets that call return.
    window.close();
    *held = false;
    QVERIFY(!window.isVisible());
    QVERIFY(!window.run().batchRun().isRunning());
    QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("Stop stamping and close?")});
    // Stopped during inspection, the file shows "stopped", and no end message follows.
    QCOMPARE(window.queue().videoList().statusTextAt(0), QStringLiteral("stopped"));
    QVERIFY(f.dialogs.texts().isEmpty());
}

// Defines main for this class. The definition below it is still a member declared in the class, so
// QTest runs it as a test.
QTEST_MAIN(TestStartStamping)
void TestStartStamping::furtherStampSelectedDuringARunKeepsItsText() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // 60 frames give the first file time for the selection to be changed during its encode.
    const QString source = clip(QStringLiteral("one.mp4"), 60);
    window.queue().videoList().AddEntries({source, clip(QStringLiteral("two.mp4"))});
    auto* text = f.control<QPlainTextEdit>("Text5");
    text->setPlainText(QStringLiteral("FIRST"));
    // After this click the box edits the new further stamp, which is how "CAM 2" becomes that
    // stamp's text.
    f.control<QPushButton>("AddTextStampButton")->click();
    text->setPlainText(QStringLiteral("CAM 2"));
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    f.control<QLineEdit>("Text1")->setText(m_dir->filePath(QStringLiteral("out")));

    // The box shows the run's text of the first stamp: the frames show that stamp, and a
    // further stamp selected meanwhile keeps its own text.
    bool acted = false;
    runActingWhileWriting(
        f, m_dir->filePath(QStringLiteral("out/one.mp4")),
        [&] {
            // During the run the first stamp is selected, and selecting the further one shows that
            // stamp's own text.
            QCOMPARE(window.stamps().selectedRow(), 0);
            window.stamps().select(1);
            QCOMPARE(text->toPlainText(), QStringLiteral("CAM 2"));
        },
        &acted);
    QVERIFY(acted);
    QCOMPARE(window.queue().videoList().statusTextAt(1), QStringLiteral("stamped"));
    // After the run the first stamp is selected again, and "FIRST" is in the box, the setting and
    // the options, while the further stamp keeps "CAM 2".
    QCOMPARE(window.stamps().selectedRow(), 0);
    QCOMPARE(text->toPlainText(), QStringLiteral("FIRST"));
    QCOMPARE(f.setting(keys::StampText), QStringLiteral("FIRST"));
    QCOMPARE(window.readOptions().StampText, QStringLiteral("FIRST"));
    QCOMPARE(window.readOptions().FurtherStamps.first().text.StampText, QStringLiteral("CAM 2"));
}

#include "TestStartStamping.moc"
