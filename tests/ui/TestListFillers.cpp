/*
 * Tests each way the video list is filled: the file dialog, the extension prompt with the folder
 * browser, drag and drop, openWith, the program's sample files, and the desktop entry that hands
 * files over. Folder scans do not block the window. The click returns at once, and files then
 * arrive in batches while busy() reports true and the wait cursor shows; closing the window stops
 * the walk. Each test creates its files in a fresh temporary directory from init and drives the
 * window through a WindowFixture, whose scripted dialogs record what was offered and return
 * answers set in advance. Sample paths are kept in a scrambled setting, which is checked by a
 * round trip.
 */
#include "filelist/SampleFiles.h"
#include "filelist/VideoExtensions.h"
#include "settings/SettingsKeys.h"
#include "support/FileTree.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSet>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace orvelle;

class TestListFillers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void fileDialog();
    void fileDialogCancel();
    void folderPromptCancelled();
    void folderBrowserCancelledStillStoresExtension();
    void folderScanAddsTheTree();
    void folderScanOffersVideoFilesFirst();
    void folderWithNothingToAddIsSaid_data();
    void folderWithNothingToAddIsSaid();
    void dropQueuesFilesAndFolderTrees();
    void dropOfTextIsRefused();
    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void openWithQueuesFilesAndVideoFolders();
    void folderScanLeavesTheWindowFree();
    void closingEndsAFolderScan();
    void desktopEntryOpensEveryVideoTheDialogOffers();
    void fileDialogOpensWhereTheUserWorks();
    void sampleFolderThatCannotBeOpenedIsSaid();
    void samplesLoadOnceAndOfferTheFolder();
    void samplesWithEmptyFolderAreRebuiltLater();
    void samplesOfAnInstalledProgram();

private:
    // A tree under "tree" whose scan hands its files over in more than one batch; returns
    // how many files it holds.
    int makeTreeOfBatches(int folders);
    // With 1500 files per folder, makeTreeOfBatches(4) makes 6000 files and makeTreeOfBatches(3)
    // makes 4500.
    static constexpr int kFilesPerFolder = 1500;
    // Replaced before each test function, which deletes the previous directory along with its
    // files.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestListFillers::init() {
    m_dir.reset(new QTemporaryDir);
}

void TestListFillers::fileDialog() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    f.dialogs.nextFiles = {QStringLiteral("/v//one.mp4")};
    window.queue().addFilesClicked();
    // fileDialogs records each file dialog's title at index 0 and its filter at index 1. A third
    // entry, the start folder, follows (see fileDialogOpensWhereTheUserWorks).
    QCOMPARE(f.dialogs.fileDialogs.value(0),
             QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files"));
    QVERIFY(f.dialogs.fileDialogs.value(1).startsWith(
        QStringLiteral("Supported Video Files (*.mp4 *.avi *.mpg")));
    f.dialogs.nextFiles = {QStringLiteral("/v//two.avi"), QStringLiteral("/v/three.mov"),
                           QStringLiteral("/v//one.mp4")};
    window.queue().addFilesClicked();
    // One file is added as returned; several pass through the separator clean-up.
    QCOMPARE(window.queue().videoList().paths(),
             (QStringList{QStringLiteral("/v//one.mp4"), QStringLiteral("/v/two.avi"),
                          QStringLiteral("/v/three.mov"), QStringLiteral("/v/one.mp4")}));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestListFillers::fileDialogCancel() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // With no files scripted, the dialog acts as cancelled: nothing is added and no message
    // appears.
    window.queue().addFilesClicked();
    QCOMPARE(window.queue().videoList().count(), 0);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestListFillers::folderPromptCancelled() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // No text is scripted, so the extension prompt is cancelled. Its default and its two choices,
    // the video set and "*", are still recorded.
    window.queue().addFolderClicked();
    const QString videoFiles = QStringLiteral("Video files (mp4 avi mpg mpeg wmv mov flv)");
    QCOMPARE(f.dialogs.textsOffered, QStringList{videoFiles});
    QCOMPARE(f.dialogs.answerListsOffered,
             QList<QStringList>{(QStringList{videoFiles, QStringLiteral("*")})});
    QVERIFY(f.dialogs.questions.first().startsWith(
        QStringLiteral("Enter file extension to load:\r\r(* for all files")));
    // f.setting gives "<absent>" for a key that was never written. The cancelled prompt stores no
    // extension, and no folder browser opens.
    QCOMPARE(f.setting(keys::Extension), QStringLiteral("<absent>"));
    QVERIFY(f.dialogs.folderStarts.isEmpty());
}

void TestListFillers::folderBrowserCancelledStillStoresExtension() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    f.dialogs.nextText = QStringLiteral("mp4");
    // The extension is stored before the folder browser opens; no folder is scripted, so the
    // browser is cancelled. No folder is stored and nothing is added.
    window.queue().addFolderClicked();
    QCOMPARE(f.setting(keys::Extension), QStringLiteral("mp4"));
    QCOMPARE(f.setting(keys::LastFolder), QStringLiteral("<absent>"));
    QCOMPARE(window.queue().videoList().count(), 0);
    window.queue().addFolderClicked();
    // The stored extension becomes the prompt's default the next time.
    QCOMPARE(f.dialogs.textsOffered.last(), QStringLiteral("mp4"));
}

void TestListFillers::folderScanAddsTheTree() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // b.MOV matches "mov" regardless of letter case, while skip.mp4 does not. top/b.MOV is listed
    // before top/inner/a.mov, so a folder's own files come before those of its subfolders.
    const QString first = test::touch(*m_dir, QStringLiteral("top/b.MOV"));
    const QString deeper = test::touch(*m_dir, QStringLiteral("top/inner/a.mov"));
    test::touch(*m_dir, QStringLiteral("top/inner/skip.mp4"));
    f.dialogs.nextText = QStringLiteral("mov");
    f.dialogs.nextFolder = m_dir->filePath(QStringLiteral("top"));
    window.queue().addFolderClicked();
    // The window is still busy right after the click, because the scan goes on after
    // addFolderClicked returns.
    QVERIFY(window.busy().isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy().isBusy(), 5000);
    QCOMPARE(window.queue().videoList().paths(), (QStringList{first, deeper}));
    QCOMPARE(f.setting(keys::LastFolder), m_dir->filePath(QStringLiteral("top")));
    f.dialogs.nextText = QStringLiteral("mov");
    window.queue().addFolderClicked();
    // The next folder browser starts in the folder last scanned.
    QCOMPARE(f.dialogs.folderStarts.last(), m_dir->filePath(QStringLiteral("top")));
}

void TestListFillers::folderWithNothingToAddIsSaid_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("said"); // %1: the folder
    QTest::newRow("videos") << QStringLiteral("Video files (mp4 avi mpg mpeg wmv mov flv)")
                            << QStringLiteral("No videos were found in %1.");
    QTest::newRow("an extension") << QStringLiteral("mov")
                                  << QStringLiteral("No files ending in .mov were found in %1.");
}

void TestListFillers::folderWithNothingToAddIsSaid() {
    QFETCH(QString, asked);
    QFETCH(QString, said);
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    test::touch(*m_dir, QStringLiteral("papers/notes.txt"));
    const QString folder = m_dir->filePath(QStringLiteral("papers"));
    f.dialogs.nextText = asked;
    f.dialogs.nextFolder = folder;
    window.queue().addFolderClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy().isBusy(), 5000);
    QCOMPARE(window.queue().videoList().count(), 0);
    // An empty result is reported once, worded either for the video set or for the single
    // extension asked for.
    QCOMPARE(f.dialogs.texts(), QStringList{said.arg(folder)});

    // A folder that gives files says nothing; a second look at it finds them listed already.
    test::touch(*m_dir, QStringLiteral("papers/clip.mov"));
    // The second look adds nothing, since clip.mov is listed already, yet it shows no message
    // either.
    for (int look = 0; look < 2; ++look) {
        f.dialogs.shown.clear();
        f.dialogs.nextText = asked;
        f.dialogs.nextFolder = folder;
        window.queue().addFolderClicked();
        QTRY_VERIFY_WITH_TIMEOUT(!window.busy().isBusy(), 5000);
        QCOMPARE(window.queue().videoList().count(), 1);
        QVERIFY(f.dialogs.texts().isEmpty());
    }
}

void TestListFillers::folderScanOffersVideoFilesFirst() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    const QString top = test::touch(*m_dir, QStringLiteral("top/a.mp4"));
    const QString notes = test::touch(*m_dir, QStringLiteral("top/notes.txt"));
    QStringList videos = {top};
    // Every extension the file dialog lists, in either letter case.
    for (const QString& extension : videoExtensions())
        if (extension != QLatin1String("mp4"))
            videos.append(
                test::touch(*m_dir, QStringLiteral("top/inner/clip.") + extension.toUpper()));
    test::touch(*m_dir, QStringLiteral("top/inner/clip.mkv.txt"));
    window.queue().addFolderClicked(); // cancelled: only to see what is offered
    // The first choice in the recorded list is the video-set text, which is reused as the answer
    // below.
    const QString videoFiles = f.dialogs.answerListsOffered.value(0).value(0);
    f.dialogs.nextText = videoFiles;
    f.dialogs.nextFolder = m_dir->filePath(QStringLiteral("top"));
    window.queue().addFolderClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy().isBusy(), 5000);
    QStringList added = window.queue().videoList().paths();
    // clip.mkv.txt and notes.txt are left out of the video set. Every other file, upper-case
    // extensions included, is added, in an order not checked here.
    QCOMPARE(added.size(), videos.size());
    QCOMPARE(QSet<QString>(added.begin(), added.end()),
             QSet<QString>(videos.begin(), videos.end()));
    window.queue().videoList().clear();
    f.dialogs.nextText = QStringLiteral("*");
    f.dialogs.nextFolder = m_dir->filePath(QStringLiteral("top"));
    window.queue().addFolderClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy().isBusy(), 5000);
    added = window.queue().videoList().paths();
    QVERIFY(added.contains(notes));
    // With "*", every file is listed: the videos plus notes.txt and clip.mkv.txt, two more.
    QCOMPARE(added.size(), videos.size() + 2);
    // The third prompt offers the video set, which was the answer given to the second prompt.
    QCOMPARE(f.dialogs.textsOffered.value(2), videoFiles);
}

void TestListFillers::dropQueuesFilesAndFolderTrees() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));
    const QString notes = test::touch(*m_dir, QStringLiteral("notes.txt"));
    const QString a = test::touch(*m_dir, QStringLiteral("folder/a.avi"));
    const QString b = test::touch(*m_dir, QStringLiteral("folder/sub/b.txt"));
    test::touch(*m_dir, QStringLiteral("folder/~a.avi"));
    test::touch(*m_dir, QStringLiteral("folder/.hidden"));
    const QString last = test::touch(*m_dir, QStringLiteral("z.mp4"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(notes),
                  QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("folder"))),
                  QUrl::fromLocalFile(last)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    // URLs of local files make the drag acceptable.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);
    // A drop shows no busy pointer; the file after the folder waits for the folder's files.
    QVERIFY(!window.busy().isBusy());
    // A dropped file is taken whatever its kind. The folder gives a.avi and sub/b.txt but not
    // ~a.avi or .hidden, and z.mp4 follows the folder's files, as it was dropped after them.
    QTRY_COMPARE_WITH_TIMEOUT(window.queue().videoList().paths(), (QStringList{notes, a, b, last}),
                              5000);
}

void TestListFillers::dropOfTextIsRefused() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));
    QMimeData data;
    data.setText(QStringLiteral("/v/clip.mp4"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    // Text alone, even text that names a video path, is refused on entering, and a drop sent
    // anyway adds nothing.
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);
    QCOMPARE(window.queue().videoList().count(), 0);
}

void TestListFillers::scrambleRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("paths") << "/opt/orvelle/Samples/a.mp4|/opt/orvelle/Samples/b.avi";
    QTest::newRow("non-ASCII") << QStringLiteral("/home/jürgen/Vidéos/東京 ~ clip.mp4");
    // Characters beyond one byte are included; each scrambled character must still lie between 1
    // and 255.
    QTest::newRow("high bytes wrap") << QStringLiteral("ÿþýü\u00ff\u07ff\uffff");
    QTest::newRow("empty") << "";
}

void TestListFillers::scrambleRoundTrip() {
    QFETCH(QString, text);
    const QString scrambled = ScrambleText(text, kSampleKey);
    // For empty text, the scrambled result is not compared with the input.
    if (!text.isEmpty())
        QVERIFY(scrambled != text);
    for (const QChar c : scrambled)
        QVERIFY(c.unicode() >= 1 && c.unicode() <= 255);
    QCOMPARE(UnscrambleText(scrambled, kSampleKey), text);
}

void TestListFillers::samplesLoadOnceAndOfferTheFolder() {
    const QString program = m_dir->filePath(QStringLiteral("program"));
    const QString one = test::touch(*m_dir, QStringLiteral("program/Samples/Sample 1.mp4"));
    const QString two = test::touch(*m_dir, QStringLiteral("program/Samples/Sample 2.avi"));
    // The program folder is given to the fixture; its Samples folder is where the samples come
    // from.
    test::SettingsFixtureOptions options{program};
    test::WindowFixture f(options);
    MainWindow& window = f.reopen();
    // At start, the Snapshot setting holds the sample paths, joined by '|' and scrambled.
    QCOMPARE(UnscrambleText(f.setting(keys::Snapshot), kSampleKey), one + QLatin1Char('|') + two);

    // An upper-case spelling of a sample path is added by hand first.
    window.queue().videoList().AddEntry(one.toUpper());
    window.queue().loadSamplesClicked();
    f.dialogs.nextYes = true;
    window.queue().loadSamplesClicked();
    // After two clicks, each sample is listed once beside the upper-case path, which does not
    // count as the same file.
    QCOMPARE(window.queue().videoList().paths(), (QStringList{one.toUpper(), one, two}));
    // Two questions are asked in all; the second, answered yes, opens the Samples folder.
    QCOMPARE(f.dialogs.questions.size(), 2);
    QVERIFY(f.dialogs.questions[1].startsWith(
        QStringLiteral("Would you like this software to open the folder")));
    QCOMPARE(f.dialogs.foldersOpened, QStringList{program + QStringLiteral("/Samples")});

    // The record is kept: a sample added later is not picked up.
    test::touch(*m_dir, QStringLiteral("program/Samples/Sample 3.mov"));
    f.reopen();
    // The reopened window reads the stored record, so Sample 3 is not in it.
    QCOMPARE(UnscrambleText(f.setting(keys::Snapshot), kSampleKey), one + QLatin1Char('|') + two);
}

void TestListFillers::samplesWithEmptyFolderAreRebuiltLater() {
    const QString program = m_dir->filePath(QStringLiteral("program"));
    QDir().mkpath(program + QStringLiteral("/Samples"));
    test::SettingsFixtureOptions options{program};
    test::WindowFixture f(options);
    MainWindow& window = f.reopen();
    // An empty Samples folder leaves the record empty. Loading then adds nothing but still asks a
    // question.
    QCOMPARE(f.setting(keys::Snapshot), QString());
    window.queue().loadSamplesClicked();
    QCOMPARE(window.queue().videoList().count(), 0);
    QCOMPARE(f.dialogs.questions.size(), 1);
    const QString sample = test::touch(*m_dir, QStringLiteral("program/Samples/late.mp4"));
    f.reopen();
    // With the record empty, the next start builds it again and finds the new sample.
    QCOMPARE(UnscrambleText(f.setting(keys::Snapshot), kSampleKey), sample);
}

void TestListFillers::samplesOfAnInstalledProgram() {
    QDir().mkpath(m_dir->filePath(QStringLiteral("usr/bin")));
    const QString sample =
        test::touch(*m_dir, QStringLiteral("usr/share/orvelle/Samples/sample.mp4"));
    // A program in usr/bin takes its samples from usr/share/orvelle/Samples beside it.
    test::SettingsFixtureOptions options{m_dir->filePath(QStringLiteral("usr/bin"))};
    test::WindowFixture f(options);
    MainWindow& window = f.reopen();
    QCOMPARE(UnscrambleText(f.setting(keys::Snapshot), kSampleKey), sample);
    f.dialogs.nextYes = true;
    window.queue().loadSamplesClicked();
    QCOMPARE(window.queue().videoList().paths(), QStringList{sample});
    QCOMPARE(f.dialogs.foldersOpened,
             QStringList{m_dir->filePath(QStringLiteral("usr/share/orvelle/Samples"))});
}

void TestListFillers::openWithQueuesFilesAndVideoFolders() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    const QString single = test::touch(*m_dir, QStringLiteral("single.mov"));
    const QString notes = test::touch(*m_dir, QStringLiteral("notes.txt"));
    const QString a = test::touch(*m_dir, QStringLiteral("videos/a.mp4"));
    const QString b = test::touch(*m_dir, QStringLiteral("videos/b.MPEG"));
    test::touch(*m_dir, QStringLiteral("videos/c.txt"));
    test::touch(*m_dir, QStringLiteral("videos/~lock.mp4"));
    const QString d = test::touch(*m_dir, QStringLiteral("videos/inner/d.flv"));
    const QString e = test::touch(*m_dir, QStringLiteral("videos/inner/e.wmv"));
    const QString current = QDir::currentPath();
    // single.mov is given relative to the current folder. That folder is set to the temporary
    // directory for the call and restored right after.
    QDir::setCurrent(m_dir->path());
    window.queue().openWith(
        {QStringLiteral("single.mov"), notes, m_dir->filePath(QStringLiteral("videos"))});
    QDir::setCurrent(current);
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy().isBusy(), 5000);
    // Files as given, made whole; a folder's videos in the order the folder scan finds them.
    QCOMPARE(window.queue().videoList().paths(), (QStringList{single, notes, a, b, d, e}));
}

int TestListFillers::makeTreeOfBatches(int folders) {
    // Folders are named 0, 1 and so on, and files clip0000 upward, padded to four digits so that
    // names sort by number.
    for (int folder = 0; folder < folders; ++folder)
        for (int file = 0; file < kFilesPerFolder; ++file)
            test::touch(*m_dir, QStringLiteral("tree/%1/clip%2.mp4")
                                    .arg(folder)
                                    .arg(file, 4, 10, QLatin1Char('0')));
    return folders * kFilesPerFolder;
}

void TestListFillers::folderScanLeavesTheWindowFree() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    const int files = makeTreeOfBatches(4);
    f.dialogs.nextText = QStringLiteral("mp4");
    f.dialogs.nextFolder = m_dir->filePath(QStringLiteral("tree"));
    window.queue().addFolderClicked();
    // The click is over while the tree is still being walked: the files come in batches as
    // the window handles its events, under the busy pointer.
    QCOMPARE(window.queue().videoList().count(), 0);
    QVERIFY(window.busy().isBusy());
    // The wait cursor is set on the window while busy, and the arrow comes back once the scan
    // ends.
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy().isBusy(), 10000);
    QCOMPARE(window.queue().videoList().count(), files);
    // The first listed file is the first file of folder 0.
    QCOMPARE(window.queue().videoList().paths().first(),
             m_dir->filePath(QStringLiteral("tree/0/clip0000.mp4")));
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
}

void TestListFillers::closingEndsAFolderScan() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int files = makeTreeOfBatches(3);
    f.dialogs.nextText = QStringLiteral("mp4");
    f.dialogs.nextFolder = m_dir->filePath(QStringLiteral("tree"));
    // Closed as the first batch arrives; the walk gathers no more than one batch ahead.
    connect(&window.queue().videoList(), &VideoList::rowsInserted, &window,
            [&] { window.close(); });
    window.queue().addFolderClicked();
    // The window is closed from the slot on the first inserted rows; after that, the scan must
    // also leave its busy state.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy().isBusy(), 1000);
    const int listed = window.queue().videoList().count();
    // Some files, but not all 4500, were listed.
    QVERIFY2(listed > 0 && listed < files, qPrintable(QString::number(listed)));
    // After a further 100 ms, no more files have come in.
    QTest::qWait(100);
    QCOMPARE(window.queue().videoList().count(), listed);
}

void TestListFillers::desktopEntryOpensEveryVideoTheDialogOffers() {
    QFile entry(QStringLiteral(ORVELLE_SOURCE_DIR "/src/app/orvelle.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> keys;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Each line is split at its first '='. Lines with no '=', such as the group header, or
        // with '=' in first place are skipped.
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    // %F lets the desktop hand over a list of files.
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("orvelle %F"));
    const QStringList types =
        keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    test::WindowFixture f;
    // The file dialog is opened only to read its recorded filter.
    f.reopen().queue().addFilesClicked();
    const QString filter = f.dialogs.fileDialogs.value(1);
    const QMimeDatabase mime;
    // Each extension the file dialog filters on must map, by extension alone, to a MIME type that
    // the entry declares.
    for (const QString& extension : videoExtensions()) {
        QVERIFY(filter.contains(QStringLiteral("*.") + extension));
        const QString type =
            mime.mimeTypeForFile(QStringLiteral("clip.") + extension, QMimeDatabase::MatchExtension)
                .name();
        QVERIFY2(types.contains(type), qPrintable(extension + QLatin1Char(' ') + type));
    }
}

void TestListFillers::fileDialogOpensWhereTheUserWorks() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    const QString output = QFileInfo(test::touch(*m_dir, QStringLiteral("out/x"))).path();
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(output);
    const QString chosen = test::touch(*m_dir, QStringLiteral("holiday/a.mp4"));
    f.dialogs.nextFiles = {chosen};
    window.queue().addFilesClicked();
    window.queue().addFilesClicked();
    // First the output folder, then where the last files came from.
    QCOMPARE(f.dialogs.fileDialogs.value(2), output);
    QCOMPARE(f.dialogs.fileDialogs.value(5), m_dir->filePath(QStringLiteral("holiday")));
    QCOMPARE(f.dialogs.fileDialogs.size(), 6);

    f.dialogs.nextText = QStringLiteral("mp4");
    window.queue().addFolderClicked();
    // The folder browser starts in the output folder, because no folder has been scanned yet.
    QCOMPARE(f.dialogs.folderStarts, QStringList{output});
}

void TestListFillers::sampleFolderThatCannotBeOpenedIsSaid() {
    const QString program = m_dir->filePath(QStringLiteral("program"));
    test::touch(*m_dir, QStringLiteral("program/Samples/one.mp4"));
    test::WindowFixture f(test::SettingsFixtureOptions{program});
    MainWindow& window = f.reopen();
    f.dialogs.nextYes = true;
    f.dialogs.canOpenFolders = false;
    window.queue().loadSamplesClicked();
    // The user said yes to opening the folder, but no file manager could open it, so the message
    // names that folder.
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("No file manager could open the folder %1.")
                             .arg(program + QStringLiteral("/Samples"))});
}

QTEST_MAIN(TestListFillers)
#include "TestListFillers.moc"
