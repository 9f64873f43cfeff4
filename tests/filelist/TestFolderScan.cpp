/*
 * Checks the folder walk in FolderScan against a fresh temporary tree: which files a scan hands
 * over for an extension, in what order, and how it treats links, unreadable folders and a
 * keep-going callback that answers stop. Most tests go through scan(), which gathers every batch
 * into one list and always answers that the walk should go on. The tree holds hidden and
 * tilde-prefixed names, a dot folder and a .part file beside plain videos, so each expected list
 * also shows what the walk leaves out. One test runs a helper program as another user, and the
 * last checks HasOddCharacters on its own.
 */
#include "filelist/FolderScan.h"

#include "support/StringLists.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QTest>

using namespace orvelle;

class TestFolderScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void orderAndFileRules_data();
    void orderAndFileRules();
    void namesInPeoplesOrder();
    void linkLoopEnds();
    void keepGoingEndsTheScan();
    void aLargeFolderIsLeftMidway();
    void folderWithoutPermissionIsSkipped();
    void oddCharacters_data();
    void oddCharacters();

private:
    void touch(const QString& relative);
    QStringList scan(const QString& extension, const QString& folder = {});
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestFolderScan::init() {
    // QTest calls init() before each test function and each data row, so every one starts from
    // this same tree in a new folder; resetting the pointer ends the previous QTemporaryDir.
    m_dir.reset(new QTemporaryDir);
    for (const char* file : {"a.mp4", "b.MP4", "~lock.mp4", ".hidden.mp4", "notes.txt", "noext",
                             "sub1/d.mp4", "sub2/e.mp4", "sub1/deep/f.mp4",
                             "sub1/deep/deeper/g.Mp4", ".trash/h.mp4", "sub2/x.mp4.part"})
        touch(QString::fromLatin1(file));
}

void TestFolderScan::touch(const QString& relative) {
    const QString path = m_dir->filePath(relative);
    // Parent folders are made first, so a nested name such as sub1/deep/deeper/g.Mp4 can come
    // before its folders exist.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Opening for writing creates the empty file; if it fails, QVERIFY records the failure and
    // returns from touch().
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// An empty folder argument means the test's own tree; any other folder is scanned as given.
QStringList TestFolderScan::scan(const QString& extension, const QString& folder) {
    QStringList found;
    int asked = 0;
    ScanFolderForFiles(
        folder.isEmpty() ? m_dir->path() : folder, extension,
        [&](const QStringList& batch) { found += batch; },
        [&] {
            ++asked;
            return true;
        });
    // A walk that never calls the keep-going callback only gets a warning, so the test still
    // passes or fails on the list alone.
    if (asked == 0)
        qWarning("the scan never asked whether to go on");
    return found;
}

void TestFolderScan::orderAndFileRules_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("expected");
    // Each row lists files in walk order, one depth level after another: the top folder's files,
    // then those of sub1 and sub2, then deep, then deeper. The extension matches in any letter
    // case but only as the last suffix, so x.mp4.part is not found, and no row contains ~lock.mp4,
    // .hidden.mp4 or anything under .trash.
    QTest::newRow("mp4, any letter case")
        << "mp4"
        << test::strings({"a.mp4", "b.MP4", "sub1/d.mp4", "sub2/e.mp4", "sub1/deep/f.mp4",
                          "sub1/deep/deeper/g.Mp4"});
    // With "*" files without an extension come too; noext sorts before notes.txt because 'e' comes
    // before 't'.
    QTest::newRow("every file") << "*"
                                << test::strings({"a.mp4", "b.MP4", "noext", "notes.txt",
                                                  "sub1/d.mp4", "sub2/e.mp4", "sub2/x.mp4.part",
                                                  "sub1/deep/f.mp4", "sub1/deep/deeper/g.Mp4"});
    QTest::newRow("txt") << "txt" << test::strings({"notes.txt"});
    // The extension is given without its dot: ".mp4" matches no file at all.
    QTest::newRow("leading point matches nothing") << ".mp4" << QStringList{};
}

void TestFolderScan::orderAndFileRules() {
    QFETCH(QString, extension);
    QFETCH(QStringList, expected);
    // Expected names are relative to the tree, while the scan returns full paths under m_dir.
    for (QString& path : expected)
        path = m_dir->path() + QLatin1Char('/') + path;
    QCOMPARE(scan(extension), expected);
}

void TestFolderScan::namesInPeoplesOrder() {
    const QTemporaryDir dir;
    const QStringList made = test::strings({"clip_10.mov", "clip_2.mov", "Clip_3.mov", "clip_1.mov",
                                            "day 10/a.mov", "day 9/a.mov", "Day 11/a.mov"});
    for (const QString& name : made) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Numbers inside names compare by value and letter case is ignored, so clip_2 precedes clip_10
    // and Clip_3 falls between them; the folders day 9, day 10 and Day 11 follow the same rule.
    QStringList expected = test::strings({"clip_1.mov", "clip_2.mov", "Clip_3.mov", "clip_10.mov",
                                          "day 9/a.mov", "day 10/a.mov", "Day 11/a.mov"});
    for (QString& path : expected)
        path = dir.path() + QLatin1Char('/') + path;
    QCOMPARE(scan(QStringLiteral("mov"), dir.path()), expected);
    // ListFilesInFolder reads only the given folder, so the files inside the day folders are
    // absent, yet the order is the same.
    QCOMPARE(ListFilesInFolder(dir.path(), QStringLiteral("*")),
             test::strings({"clip_1.mov", "clip_2.mov", "Clip_3.mov", "clip_10.mov"}));
}

void TestFolderScan::linkLoopEnds() {
    // back-to-top leads from sub1/deep to the top and sub2/sideways to sub1, so a walk that
    // followed every link blindly would keep reaching folders it has already read.
    QVERIFY(QFile::link(m_dir->path(), m_dir->filePath(QStringLiteral("sub1/deep/back-to-top"))));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("sub1")),
                        m_dir->filePath(QStringLiteral("sub2/sideways"))));
    const QStringList folders = GetSubDirectories2016(m_dir->path());
    QCOMPARE(folders.size(), 5); // the top, sub1, sub2, deep, deeper: each once
    // Six mp4 files, the same as without the links: a folder reachable by two routes is read once.
    QCOMPARE(scan(QStringLiteral("mp4")).size(), 6);
}

void TestFolderScan::keepGoingEndsTheScan() {
    // The top folder is read, then the scan ends before its subfolders.
    QStringList found;
    int asked = 0;
    ScanFolderForFiles(
        m_dir->path(), QStringLiteral("mp4"), [&](const QStringList& batch) { found += batch; },
        [&] {
            ++asked;
            return false;
        });
    // After the single call, a.mp4 and b.MP4 are the whole result; sub1 and sub2 are never opened.
    QCOMPARE(asked, 1);
    QCOMPARE(found, (QStringList{m_dir->filePath(QStringLiteral("a.mp4")),
                                 m_dir->filePath(QStringLiteral("b.MP4"))}));
}

void TestFolderScan::aLargeFolderIsLeftMidway() {
    // A folder too large to be read before whoever waits wants the scan to end.
    for (int i = 0; i < 10000; ++i)
        touch(QStringLiteral("large/%1.mp4").arg(i));
    QStringList found;
    int asked = 0;
    ScanFolderForFiles(
        m_dir->filePath(QStringLiteral("large")), QStringLiteral("mp4"),
        [&](const QStringList& batch) { found += batch; },
        [&] {
            ++asked;
            return false;
        });
    // With 10000 entries the callback is asked while the folder is still being read, before any
    // batch goes out; answering false drops what was read, so nothing arrives.
    QCOMPARE(asked, 1);
    QVERIFY(found.isEmpty());
}

void TestFolderScan::folderWithoutPermissionIsSkipped() {
    // setpriv starts a program under another user; when it cannot be found, the test is skipped
    // rather than failed.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is needed to scan as an unprivileged user");
    // The scan runs as nobody, for whom a folder without permissions really is closed.
    QFile::setPermissions(m_dir->path(), QFile::permissions(m_dir->path()) | QFileDevice::ExeOther |
                                             QFileDevice::ReadOther);
    // Others first get read and search rights on the top folder so user 65534 can enter it; then
    // empty permissions close sub1/deep, and deeper inside it with it.
    QFile::setPermissions(m_dir->filePath(QStringLiteral("sub1/deep")), QFileDevice::Permissions());
    QProcess process;
    // User and group 65534 with no extra groups run the helper whose path ORVELLE_SCAN_HELPER
    // holds, given the tree and the extension.
    process.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), QStringLiteral(ORVELLE_SCAN_HELPER),
                            m_dir->path(), QStringLiteral("mp4")});
    // Allows up to a minute for the helper to end.
    QVERIFY(process.waitForFinished(60000));
    // Owner rights are restored before any check, because a failed QCOMPARE returns at once and
    // the temporary folder must still be removable afterwards.
    QFile::setPermissions(m_dir->filePath(QStringLiteral("sub1/deep")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(process.exitCode(), 0);
    const QStringList found = QString::fromLocal8Bit(process.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList expected;
    for (const char* file : {"a.mp4", "b.MP4", "sub1/d.mp4", "sub2/e.mp4"})
        expected << m_dir->path() + QLatin1Char('/') + QLatin1String(file);
    // Only the top files and those of sub1 and sub2 are expected: the closed folder is passed
    // over, while the walk still lists the rest and the helper exits with 0.
    QCOMPARE(found, expected);
}

void TestFolderScan::oddCharacters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("odd");
    // Only control characters count as odd: tab, DEL (U+007F) and the C1 character U+0085.
    // Non-ASCII letters, a question mark and the empty name do not.
    QTest::newRow("plain") << "Holiday 2021" << false;
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße 東京") << false;
    QTest::newRow("question mark is a name character here") << "What?" << false;
    QTest::newRow("tab") << "a\tb" << true;
    QTest::newRow("delete") << QStringLiteral("a\u007fb") << true;
    QTest::newRow("C1 control") << QStringLiteral("a\u0085b") << true;
    QTest::newRow("empty") << "" << false;
}

void TestFolderScan::oddCharacters() {
    QFETCH(QString, name);
    // QTEST compares the result with the row's "odd" column.
    QTEST(HasOddCharacters(name), "odd");
}

QTEST_GUILESS_MAIN(TestFolderScan)
#include "TestFolderScan.moc"
