#include "support/EncoderFixtures.h"
#include "support/FileTree.h"
#include "support/StringLists.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>

using namespace orvelle;

namespace {

// Frames in every clip made by clip(); tests expect each result to keep exactly this many.
constexpr int kFrames = 5;
// Default frame size for clip().
const QSize kSize(96, 64);

// Exit code and decoded standard error of one finished run; the code stays -1 until a run fills it
// in.
struct Finished {
    int code = -1;
    QString err;
};

// Every file under `root` (hidden ones too), by its path relative to `root`.
QStringList filesUnder(const QString& root) {
    QStringList files;
    // Only files are listed, and subdirectories are walked without following links. An empty
    // folder such as "out" therefore adds nothing, and a folder named like a result shows only
    // through the files inside it.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // Sorted so the result can be compared with expected lists that are sorted too.
    files.sort();
    return files;
}

// The look of the stamp spelled out, so saved choices play no part.
QStringList look() {
    // Put before the arguments of every run: by runCli, by the concurrent runs and by the sh
    // script.
    return {QStringLiteral("--font"), QStringLiteral("DejaVu Sans"), QStringLiteral("--size"),
            QStringLiteral("12"),     QStringLiteral("--text"),      QStringLiteral("Safe")};
}

} // namespace

// What a run leaves on disk and says: results only where they belong and only when good,
// sources and earlier results never harmed.
class TestSafeResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt calls this before each test function, so no folder or environment change carries over to
    // the next test.
    void init();
    void queuedFilesAreNeverOverwritten_data();
    void queuedFilesAreNeverOverwritten();
    void resultsAreCheckedBeforeTheyCount_data();
    void resultsAreCheckedBeforeTheyCount();
    void mediaTheEncoderCanTake_data();
    void mediaTheEncoderCanTake();
    void nameNotInUtf8IsRefusedByName();
    void fullDiskKeepsTheEarlierResult();
    void failedAttemptKeepsTheEarlierResult();
    void concurrentRunsKeepEveryResult();
    void abandonedTemporariesAreRemoved();
    void resultLackingAStreamKeepsTheEarlierResult();
    void nameTooLongInBytesIsRefusedBeforeEncoding();

private:
    // Starts the program in the work folder with look() first, waits for it to end and returns its
    // exit code and standard error.
    Finished runCli(const QStringList& arguments);
    // Puts an encoder of its own first on the search path: it writes a line to
    // `log` each time it runs, then runs the real one without the argument pair "-map DROP".
    void useStandInEncoder(const QString& log, const QString& drop);
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    // Makes a kFrames-long test clip at a path relative to the work folder, creating parent
    // folders, and returns the absolute path.
    QString clip(const QString& relative, const QSize& size = kSize);

    // Work folder for one test. Replacing it in init deletes the previous one along with
    // everything inside.
    QScopedPointer<QTemporaryDir> m_dir;
    // Pointed to by XDG_CONFIG_HOME, so the program reads and writes settings only in an empty
    // folder.
    QScopedPointer<QTemporaryDir> m_config;
};

void TestSafeResults::init() {
    static const QByteArray searchPath = qgetenv("PATH");
    qputenv("PATH", searchPath);
    m_dir.reset(new QTemporaryDir);
    m_config.reset(new QTemporaryDir);
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
}

Finished TestSafeResults::runCli(const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(ORVELLE_CLI_PROGRAM), look() + arguments);
    // With standard input closed, the program cannot wait for typed input.
    process.closeWriteChannel();
    // A timeout of -1 waits with no limit. Standard error is read only after the program has
    // ended.
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

void TestSafeResults::useStandInEncoder(const QString& log, const QString& drop) {
    // The script lives inside the work folder, so "bin/ffmpeg" appears in filesUnder and in the
    // expected lists.
    const QString folder = path(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(folder));
    QFile script(folder + QStringLiteral("/ffmpeg"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script logs one line, then copies its arguments, dropping any value equal to DROP that
    // directly follows "-map". For example, "-map 0:0 -map 0:2 out.mp4" with DROP "0:2" becomes
    // "-map 0:0 out.mp4". exec then passes the real encoder's exit status straight back.
    script.write(QStringLiteral("#!/bin/bash\n"
                                "echo ran >> '%1'\n"
                                "kept=()\n"
                                "for a in \"$@\"; do\n"
                                "  if [ \"$a\" = '%2' ] && [ \"${kept[-1]}\" = -map ]; then\n"
                                "    unset 'kept[-1]'; continue\n"
                                "  fi\n"
                                "  kept+=(\"$a\")\n"
                                "done\n"
                                "exec '%3' \"${kept[@]}\"\n")
                     .arg(log, drop, test::encoderPath())
                     .toUtf8());
    // Closed so the content is written before the permissions change and before any run executes
    // it.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Prepended, so a lookup by the name ffmpeg finds the script before the real encoder. init
    // undoes this for the next test.
    qputenv("PATH", QFile::encodeName(folder) + ':' + qgetenv("PATH"));
}

QString TestSafeResults::clip(const QString& relative, const QSize& size) {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    test::makeClip(file, QStringLiteral("testsrc"), kFrames, size);
    return file;
}

// Each row lists the sources to make, the links to add, the arguments, the results expected
// besides the sources, and the end-message lines for renamed results.
void TestSafeResults::queuedFilesAreNeverOverwritten_data() {
    QTest::addColumn<QStringList>("clips");
    QTest::addColumn<QStringList>("links"); // "LINK=TARGET": symbolic, "LINK==TARGET": hard
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QStringList>("renamed"); // "SOURCE -> OUTPUT" as the end message says
    // With --out, a result keeps its source's name. For A/x.mp4 that name would be the queued
    // B/x.mp4, and B/x_Stamped.mp4 is already B/x.mp4's own result, so A/x.mp4 gets the suffix _2.
    QTest::newRow("the chosen folder holds another queued source")
        << test::strings({"A/x.mp4", "B/x.mp4"}) << QStringList()
        << test::strings({"--out", "B", "A/x.mp4", "B/x.mp4"})
        << test::strings({"B/x_Stamped.mp4", "B/x_Stamped_2.mp4"})
        << test::strings({"A/x.mp4 -> B/x_Stamped_2.mp4"});
    // A/y.mp4 takes O/y.mp4. C/y.mp4 would need the same name, so it falls back to the _Stamped
    // form and is reported as renamed.
    QTest::newRow("two sources of one name")
        << test::strings({"A/y.mp4", "C/y.mp4"}) << QStringList()
        << test::strings({"--out", "O", "A/y.mp4", "C/y.mp4"})
        << test::strings({"O/y.mp4", "O/y_Stamped.mp4"})
        << test::strings({"C/y.mp4 -> O/y_Stamped.mp4"});
    // Without --out, results go next to their sources. z_Stamped.mp4 is itself queued, so z.mp4's
    // result moves to _2, while the second source becomes z_Stamped_Stamped.mp4 without being
    // reported.
    QTest::newRow("a queued source named like a result")
        << test::strings({"A/z.mp4", "A/z_Stamped.mp4"}) << QStringList()
        << test::strings({"A/z.mp4", "A/z_Stamped.mp4"})
        << test::strings({"A/z_Stamped_2.mp4", "A/z_Stamped_Stamped.mp4"})
        << test::strings({"A/z.mp4 -> A/z_Stamped_2.mp4"});
    // BL is a symbolic link to B, so BL/w.mp4 is the queued B/w.mp4. The rename is reported
    // through BL, as given on the command line.
    QTest::newRow("a queued source through a linked folder")
        << test::strings({"A/w.mp4", "B/w.mp4"}) << test::strings({"BL=B"})
        << test::strings({"--out", "BL", "A/w.mp4", "B/w.mp4"})
        << test::strings({"B/w_Stamped.mp4", "B/w_Stamped_2.mp4"})
        << test::strings({"A/w.mp4 -> BL/w_Stamped_2.mp4"});
    // B/h.mp4 is a hard link to the queued A/k.mp4, so writing A/h.mp4's result there would change
    // a source.
    QTest::newRow("a hard link of a queued source")
        << test::strings({"A/h.mp4", "A/k.mp4"}) << test::strings({"B/h.mp4==A/k.mp4"})
        << test::strings({"--out", "B", "A/h.mp4", "A/k.mp4"})
        << test::strings({"B/h_Stamped.mp4", "B/k.mp4"})
        << test::strings({"A/h.mp4 -> B/h_Stamped.mp4"});
    // B/f.mp4 is a folder. The row expects A/f.mp4 to take the _Stamped name in B instead.
    QTest::newRow("a folder named like the result")
        << test::strings({"A/f.mp4", "B/f.mp4/inside.mp4"}) << QStringList()
        << test::strings({"--out", "B", "A/f.mp4"}) << test::strings({"B/f_Stamped.mp4"})
        << test::strings({"A/f.mp4 -> B/f_Stamped.mp4"});
}

void TestSafeResults::queuedFilesAreNeverOverwritten() {
    QFETCH(QStringList, clips);
    QFETCH(QStringList, links);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, results);
    QFETCH(QStringList, renamed);
    // Digest of every source, and later of every hard link: all must be unchanged after the run,
    // and all count among the expected files.
    QMap<QString, QByteArray> before;
    for (const QString& name : clips)
        before.insert(name, test::fileDigest(clip(name)));
    for (const QString& link : links) {
        // "==" is tested first because a hard-link entry also contains "=".
        const bool hard = link.contains(QStringLiteral("=="));
        const QStringList sides = link.split(hard ? QStringLiteral("==") : QStringLiteral("="));
        QDir().mkpath(QFileInfo(path(sides[0])).absolutePath());
        const QByteArray from = QFile::encodeName(path(sides[1]));
        const QByteArray to = QFile::encodeName(path(sides[0]));
        // Makes "to" a hard or symbolic link to the absolute path "from". Both calls return 0 on
        // success.
        QCOMPARE(hard ? ::link(from, to) : ::symlink(from, to), 0);
        // A hard link is a file that filesUnder lists. A symbolic link to a folder is not listed,
        // so only hard links join "before".
        if (hard)
            before.insert(sides[0], test::fileDigest(path(sides[0])));
    }
    // The output folder is made beforehand, so the program is always given one that exists.
    const qsizetype out = arguments.indexOf(QStringLiteral("--out"));
    if (out >= 0)
        QVERIFY(QDir().mkpath(path(arguments[out + 1])));
    // A folder named like a result is read-only: nothing may change it.
    const QString folderInTheWay = path(QStringLiteral("B/f.mp4"));
    const bool hasFolderInTheWay = QFileInfo(folderInTheWay).isDir();
    // Owner may read and enter the folder but not write in it, so the program cannot create
    // anything inside.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    if (hasFolderInTheWay)
        QVERIFY(QFile::setPermissions(folderInTheWay, readOnly));

    const Finished finished = runCli(arguments);
    QVERIFY2(finished.code == 0, qPrintable(finished.err));
    // Each source and hard link must have exactly the content it had before the run.
    for (auto source = before.cbegin(); source != before.cend(); ++source)
        QVERIFY2(test::fileDigest(path(source.key())) == source.value(), qPrintable(source.key()));
    // Nothing may appear besides the sources, the links and the listed results: no temporaries and
    // no extra copies.
    QStringList expected = before.keys() + results;
    expected.sort();
    QCOMPARE(filesUnder(m_dir->path()), expected);
    for (const QString& result : results)
        QCOMPARE(test::frameCount(path(result)), kFrames);
    for (QString line : renamed) {
        const QStringList sides = line.split(QStringLiteral(" -> "));
        // Both sides are made absolute, as the end message prints them.
        line = path(sides[0]) + QStringLiteral(" -> ") + path(sides[1]);
        // Newlines on both sides make the text match a whole line only.
        QVERIFY2(finished.err.contains(QStringLiteral("\n") + line + QStringLiteral("\n")),
                 qPrintable(finished.err));
    }
    // Every row has exactly one renamed entry, so the singular wording is the one checked.
    QVERIFY(finished.err.contains(
        renamed.size() == 1 ? QStringLiteral("1 file got another name")
                            : QStringLiteral("%1 files got another name").arg(renamed.size())));
    if (hasFolderInTheWay) {
        QVERIFY(QFileInfo(folderInTheWay).isDir());
        // The mask keeps Qt's owner, group and other bits and drops the user bits, so the folder
        // must still allow the owner only to read and enter.
        QCOMPARE(QFile::permissions(folderInTheWay) & 0x7077, readOnly);
    }
}

void TestSafeResults::resultsAreCheckedBeforeTheyCount_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("make"); // encoder arguments that write the source
    QTest::addColumn<qint64>("keepPart");  // bytes kept of it, in percent; 100 keeps all
    QTest::addColumn<QString>("reason");   // a pattern
    // Audio only: a valid file with no video stream to stamp.
    QTest::newRow("no video stream")
        << "song.mp4" << test::strings({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac"})
        << qint64(100) << "song.mp4: no video stream";
    // The index at the front, most frames gone: the container still says 2 s.
    QTest::newRow("damaged source")
        << "cut.mp4"
        << test::strings({"-f", "lavfi", "-i", "testsrc=size=96x64:rate=25", "-frames:v", "50",
                          "-pix_fmt", "yuv420p", "-movflags", "+faststart"})
        << qint64(70) << "cut.mp4: the source is damaged: [01]\\.\\d s of 2\\.0 s could be read";
    // With no encoder arguments, the test writes plain text instead. keepPart is not used for this
    // row.
    QTest::newRow("no media at all") << "text.avi" << QStringList() << qint64(0)
                                     << "text.avi: Invalid data found when processing input";
}

void TestSafeResults::resultsAreCheckedBeforeTheyCount() {
    QFETCH(QString, name);
    QFETCH(QStringList, make);
    QFETCH(qint64, keepPart);
    QFETCH(QString, reason);
    const QString source = path(name);
    // An empty "make" list marks the row that needs a text file rather than media.
    if (make.isEmpty()) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no video in here");
    } else {
        QCOMPARE(test::runEncoder(make + QStringList{source}), 0);
        QFile file(source);
        // Truncates to the kept share of bytes; for example 10000 bytes at 70 % leaves 7000. At
        // 100 the size stays the same.
        QVERIFY(file.resize(file.size() * keepPart / 100));
    }
    const QByteArray digest = test::fileDigest(source);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
    const Finished finished = runCli({QStringLiteral("--out"), QStringLiteral("out"), name});
    // Exit code 1 when a file could not be stamped.
    QCOMPARE(finished.code, 1);
    // Anchored at the end, so the reason must be the last line of standard error.
    const QRegularExpression said(QStringLiteral("Done.\n\n1 file could not be stamped:\n") +
                                  reason + QStringLiteral("\n$"));
    QVERIFY2(said.match(finished.err).hasMatch(), qPrintable(finished.err));
    QCOMPARE(test::fileDigest(source), digest);
    // A refused source leaves nothing in "out", not even a temporary.
    QCOMPARE(filesUnder(path(QStringLiteral("out"))), QStringList());
}

void TestSafeResults::mediaTheEncoderCanTake_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("make");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");
    // Shared prefix: read from the encoder's lavfi generator input.
    const QStringList testsrc = test::strings({"-f", "lavfi", "-i"});
    // Written by a codec that takes odd sizes; its stamped copy keeps the size exactly.
    QTest::newRow("odd frame size")
        << "odd.mkv"
        << testsrc +
               test::strings({"testsrc=size=321x241:rate=25", "-frames:v", "5", "-c:v", "mpeg4"})
        << "odd_Stamped.mkv" << QSize(321, 241) << 5;
    // 30 frames at 25 per second, then 30 at 10 per second.
    QTest::newRow("variable frame rate")
        << "vfr.mp4"
        << testsrc + test::strings({"testsrc=size=96x64:rate=25", "-frames:v", "60", "-vf",
                                    "setpts='if(lt(N,30),N/25,30/25+(N-30)/10)/TB'", "-fps_mode",
                                    "vfr", "-pix_fmt", "yuv420p"})
        << "vfr_Stamped.mp4" << QSize(96, 64) << 60;
    // With no extension the container cannot be guessed from the name, so "-f avi" picks it. The
    // result has no extension either.
    QTest::newRow("no extension") << "clip"
                                  << testsrc + test::strings({"testsrc=size=96x64:rate=25",
                                                              "-frames:v", "5", "-f", "avi"})
                                  << "clip_Stamped" << QSize(96, 64) << 5;
}

void TestSafeResults::mediaTheEncoderCanTake() {
    QFETCH(QString, name);
    QFETCH(QStringList, make);
    QFETCH(QString, result);
    QFETCH(QSize, size);
    QFETCH(int, frames);
    const QString source = path(name);
    QCOMPARE(test::runEncoder(make + QStringList{source}), 0);
    const QByteArray digest = test::fileDigest(source);
    // No --out, so the result goes next to the source.
    const Finished finished = runCli({name});
    QVERIFY2(finished.code == 0, qPrintable(finished.err));
    QVERIFY2(finished.err.endsWith(QStringLiteral("Done.\n")), qPrintable(finished.err));
    QCOMPARE(test::fileDigest(source), digest);
    QCOMPARE(filesUnder(m_dir->path()), (QStringList{name, result}));
    QCOMPARE(test::frameSize(path(result)), size);
    QCOMPARE(test::frameCount(path(result)), frames);
    // Each frame's time must match the source's. This is what the variable-frame-rate row depends
    // on.
    QCOMPARE(test::frameTimes(path(result)), test::frameTimes(source));
}

void TestSafeResults::nameNotInUtf8IsRefusedByName() {
    // "caf\xe9.mp4": Latin-1 bytes, no UTF-8. Only sh can hand such bytes over unchanged.
    const QByteArray raw = QFile::encodeName(m_dir->path()) + "/caf\xe9.mp4";
    const QString plain = clip(QStringLiteral("plain.mp4"));
    const QByteArray digest = test::fileDigest(plain);
    // Renamed through POSIX so that the Latin-1 byte reaches the disk as is.
    QCOMPARE(::rename(QFile::encodeName(plain).constData(), raw.constData()), 0);
    // Qt cannot remove what it cannot name, so the temporary folder could not go either.
    const auto removeRaw = qScopeGuard([&] { ::unlink(raw.constData()); });
    QProcess sh;
    sh.setWorkingDirectory(m_dir->path());
    // sh gets $0 as the program and $@ as look(). printf turns octal 351 into the single byte 0xE9
    // and adds it as the last argument, relative to the working folder.
    const QStringList script = {QStringLiteral("-c"),
                                QStringLiteral("exec \"$0\" \"$@\" \"$(printf 'caf\\351.mp4')\""),
                                QStringLiteral(ORVELLE_CLI_PROGRAM)};
    sh.start(QStringLiteral("/bin/sh"), script + look());
    QVERIFY(sh.waitForFinished(60000));
    const QString err = QString::fromUtf8(sh.readAllStandardError());
    QCOMPARE(sh.exitCode(), 1);
    // The message shows the undecodable byte as U+FFFD, the replacement character.
    QVERIFY2(err.contains(QStringLiteral("1 file could not be stamped:\ncaf\uFFFD.mp4: its name "
                                         "is not valid UTF-8")),
             qPrintable(err));
    // Qt leaves out names it cannot decode: the folder is read as bytes.
    QList<QByteArray> names;
    DIR* folder = ::opendir(QFile::encodeName(m_dir->path()).constData());
    // Entries starting with a dot are skipped, which leaves out "." and "..".
    while (const dirent* entry = ::readdir(folder))
        if (entry->d_name[0] != '.')
            names.append(entry->d_name);
    ::closedir(folder);
    // Only the source remains, under its raw name: no result and no temporary were written.
    QCOMPARE(names, QList<QByteArray>{QByteArray("caf\xe9.mp4")});
    QFile source;
    // Opened by descriptor, because QFile cannot open a name it cannot decode. AutoCloseHandle
    // closes the descriptor along with the file.
    const int descriptor = ::open(raw.constData(), O_RDONLY);
    QVERIFY(source.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    // The renamed file's content must still hash to the digest taken before the rename.
    QCOMPARE(QCryptographicHash::hash(source.readAll(), QCryptographicHash::Sha256), digest);
}

void TestSafeResults::fullDiskKeepsTheEarlierResult() {
    const QString disk = path(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    // A 300 kB tmpfs stands in for a full disk. Without the rights to mount it, the test is
    // skipped.
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=300k") != 0)
        QSKIP("a small tmpfs cannot be mounted here (needs root and CAP_SYS_ADMIN)");
    // Unmounts on every exit path, so the temporary folder can be removed afterwards.
    const auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(disk).constData()); });
    // Noise does not compress: its stamped copy cannot fit in 300 kB.
    QCOMPARE(test::runEncoder({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc=size=320x240:rate=25,noise=alls=60:allf=t"),
                               QStringLiteral("-frames:v"), QStringLiteral("25"),
                               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                               QStringLiteral("-q:v"), QStringLiteral("2"),
                               path(QStringLiteral("noisy.avi"))}),
             0);
    // An earlier result, marked as every result is, so that the run may replace it.
    QCOMPARE(test::runEncoder({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("color=s=16x16"), QStringLiteral("-frames:v"),
                               QStringLiteral("1"), QStringLiteral("-metadata"),
                               QStringLiteral("ISRF=Orvelle result"),
                               disk + QStringLiteral("/noisy.avi")}),
             0);
    // With --out, the result takes the source's name, so the run aims at this very file.
    const QByteArray earlier = test::fileDigest(disk + QStringLiteral("/noisy.avi"));

    const Finished finished = runCli({QStringLiteral("--out"), disk, QStringLiteral("noisy.avi")});
    // The failure must name the source and the error from the disk.
    QCOMPARE(finished.code, 1);
    QVERIFY2(finished.err.contains(QStringLiteral("noisy.avi: ")) &&
                 finished.err.contains(QStringLiteral("No space left on device")),
             qPrintable(finished.err));
    // The encoder's own closing line must not reach the user.
    QVERIFY(!finished.err.contains(QStringLiteral("Conversion failed!")));
    QVERIFY(finished.err.contains(disk + QStringLiteral("/noisy.avi")));
    // Only the earlier result remains, with its content unchanged: no partial file and no
    // temporary.
    QCOMPARE(filesUnder(disk), QStringList{QStringLiteral("noisy.avi")});
    QCOMPARE(test::fileDigest(disk + QStringLiteral("/noisy.avi")), earlier);
}

void TestSafeResults::failedAttemptKeepsTheEarlierResult() {
    const QString source = clip(QStringLiteral("again.mp4"));
    // The first run makes a good result, whose digest is kept for comparison.
    QCOMPARE(runCli({QStringLiteral("again.mp4")}).code, 0);
    const QString result = path(QStringLiteral("again_Stamped.mp4"));
    const QByteArray good = test::fileDigest(result);
    QFile file(source);
    // Cutting the source to a quarter makes the second attempt fail.
    QVERIFY(file.resize(file.size() / 4));

    const Finished finished = runCli({QStringLiteral("again.mp4")});
    QCOMPARE(finished.code, 1);
    QVERIFY(finished.err.contains(QStringLiteral("1 file could not be stamped:\nagain.mp4: ")));
    QCOMPARE(test::fileDigest(result), good);
    // The failed attempt leaves no temporary beside the result.
    QCOMPARE(filesUnder(m_dir->path()),
             (QStringList{QStringLiteral("again.mp4"), QStringLiteral("again_Stamped.mp4")}));
}

void TestSafeResults::concurrentRunsKeepEveryResult() {
    const QStringList good = {QStringLiteral("c1.mp4"), QStringLiteral("c2.avi"),
                              QStringLiteral("c3.mkv")};
    for (const QString& name : good)
        clip(name);
    QFile broken(path(QStringLiteral("broken.mp4")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a video");
    broken.close();
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
    // Both runs get identical arguments, and both write to "out" at the same time.
    const QStringList arguments = look() +
                                  QStringList{QStringLiteral("--out"), QStringLiteral("out")} +
                                  good + QStringList{QStringLiteral("broken.mp4")};

    // Four rounds give the two runs more than one chance to overlap.
    for (int round = 0; round < 4; ++round) {
        QProcess first;
        QProcess second;
        for (QProcess* run : {&first, &second}) {
            run->setWorkingDirectory(m_dir->path());
            // A null device as input, so neither run can wait for typed input.
            run->setStandardInputFile(QProcess::nullDevice());
            run->start(QStringLiteral(ORVELLE_CLI_PROGRAM), arguments);
        }
        for (QProcess* run : {&first, &second}) {
            QVERIFY(run->waitForFinished(120000));
            const QString err = QString::fromUtf8(run->readAllStandardError());
            // Each run exits 1 because of broken.mp4, whatever the other run did.
            QCOMPARE(run->exitCode(), 1);
            QVERIFY2(err.contains(QStringLiteral("1 file could not be stamped:\nbroken.mp4: ")),
                     qPrintable(err));
        }
        // Exactly the good results: none lost to the other run, and no temporary left from either.
        QCOMPARE(filesUnder(path(QStringLiteral("out"))), good);
        for (const QString& name : good)
            QCOMPARE(test::frameCount(path(QStringLiteral("out/") + name)), kFrames);
    }
}

void TestSafeResults::abandonedTemporariesAreRemoved() {
    clip(QStringLiteral("a.mp4"));
    // Above any process id the kernel hands out: no such process.
    const qint64 gone = 999999999;
    const QString host = QSysInfo::machineHostName();
    // For example, ".a.mp4.orvelle-HOST-999999999-1.tmp.mp4": the name, the machine and the
    // process id of a staged file.
    const auto staged = [&](const QString& name, const QString& machine, qint64 pid) {
        return QStringLiteral(".%1.orvelle-%2-%3-1.tmp.mp4").arg(name, machine).arg(pid);
    };
    const QString abandoned = staged(QStringLiteral("a.mp4"), host, gone);
    // The test process is still running, so its staged file must stay.
    const QString live = staged(QStringLiteral("a.mp4"), host, QCoreApplication::applicationPid());
    // Staged on another machine, whose processes cannot be checked here, so it stays.
    const QString elsewhere = staged(QStringLiteral("a.mp4"), QStringLiteral("elsewhere"), gone);
    // Empty files are enough: only their names are looked at.
    for (const QString& name : {abandoned, live, elsewhere}) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A video of the user's that merely looks like one: it is queued, so it stays.
    const QString lookalike = staged(QStringLiteral("b.mp4"), host, gone);
    clip(lookalike);

    const Finished finished = runCli({QStringLiteral("a.mp4"), lookalike});
    QVERIFY2(finished.code == 0, qPrintable(finished.err));
    // Only the abandoned file is gone. The queued lookalike is stamped like any source, with
    // _Stamped placed before its extension.
    QStringList expected = {
        QStringLiteral("a.mp4"),
        QStringLiteral("a_Stamped.mp4"),
        live,
        elsewhere,
        lookalike,
        QString(lookalike).replace(QStringLiteral(".tmp.mp4"), QStringLiteral(".tmp_Stamped.mp4"))};
    expected.sort();
    QCOMPARE(filesUnder(m_dir->path()), expected);
}

void TestSafeResults::resultLackingAStreamKeepsTheEarlierResult() {
    QFile subtitles(path(QStringLiteral("s.srt")));
    QVERIFY(subtitles.open(QIODevice::WriteOnly));
    subtitles.write("1\n00:00:00,000 --> 00:00:00,200\nHello\n");
    subtitles.close();
    // Three inputs are mapped into talk.mp4: video, audio, and the subtitles as stream 2 in
    // mov_text.
    QCOMPARE(
        test::runEncoder(test::strings({"-f", "lavfi", "-i", "testsrc=size=96x64:rate=25:d=0.4",
                                        "-f", "lavfi", "-i", "sine=d=0.4", "-i"}) +
                         QStringList{subtitles.fileName()} +
                         test::strings({"-map", "0", "-map", "1", "-map", "2", "-pix_fmt",
                                        "yuv420p", "-c:s", "mov_text"}) +
                         QStringList{path(QStringLiteral("talk.mp4"))}),
        0);
    QCOMPARE(runCli({QStringLiteral("talk.mp4")}).code, 0);
    const QByteArray earlier = test::fileDigest(path(QStringLiteral("talk_Stamped.mp4")));

    // An encoder that leaves the subtitles out although it was told to keep them.
    useStandInEncoder(path(QStringLiteral("ran.log")), QStringLiteral("0:2"));
    const Finished finished = runCli({QStringLiteral("talk.mp4")});
    QCOMPARE(finished.code, 1);
    QVERIFY2(finished.err.contains(
                 QStringLiteral("talk.mp4: the result lacks the subtitle stream 2 (mov_text)")),
             qPrintable(finished.err));
    QVERIFY(QFile::exists(path(QStringLiteral("ran.log"))));
    QCOMPARE(test::fileDigest(path(QStringLiteral("talk_Stamped.mp4"))), earlier);
    // The incomplete result was not kept, and no temporary remains.
    QCOMPARE(filesUnder(m_dir->path()),
             (QStringList{QStringLiteral("bin/ffmpeg"), QStringLiteral("ran.log"),
                          QStringLiteral("s.srt"), QStringLiteral("talk.mp4"),
                          QStringLiteral("talk_Stamped.mp4")}));
}

void TestSafeResults::nameTooLongInBytesIsRefusedBeforeEncoding() {
    // The result's name, 94 characters, is 258 bytes: over the file system's 255 bytes,
    // though under 255 characters.
    const QString name = QString(82, QChar(0x6771)) + QStringLiteral(".mp4");
    clip(name);
    useStandInEncoder(path(QStringLiteral("ran.log")), QStringLiteral("none"));
    const Finished finished = runCli({name});
    QCOMPARE(finished.code, 1);
    QVERIFY2(finished.err.contains(QStringLiteral("is 258 bytes long; the file system allows 255")),
             qPrintable(finished.err));
    // With no log, the name was refused before any encoder started.
    QVERIFY(!QFile::exists(path(QStringLiteral("ran.log"))));
    QCOMPARE(filesUnder(m_dir->path()), (QStringList{QStringLiteral("bin/ffmpeg"), name}));
}

// A main without a GUI, but with the core application that QProcess and applicationPid rely on.
QTEST_GUILESS_MAIN(TestSafeResults)
#include "TestSafeResults.moc"
