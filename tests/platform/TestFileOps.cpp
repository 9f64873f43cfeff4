/*
 * Tests the file helpers that check existence, force the removal of a read-only file and recognise
 * one file under different spellings of its path. The touch helper makes a one-byte file for each
 * case. The permission case runs the removal as the unprivileged user "nobody" through setpriv and
 * a separate helper program. It then checks that whatever could not be removed is left with its
 * permissions unchanged.
 */
#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using namespace orvelle;

class TestFileOps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void existence();
    void killFileRemovesReadOnlyFile();
    void killFileIsQuietOnFailure();
    void killFileLeavesWhatItCannotRemove_data();
    void killFileLeavesWhatItCannotRemove();
    void sameFileThroughOtherForms();

private:
    // Writes one byte so that the file exists with content, and returns the path so that calls can
    // be chained.
    static QString touch(const QString& path) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return path;
    }
};

void TestFileOps::existence() {
    QTemporaryDir dir;
    const QString file = touch(dir.filePath(QStringLiteral("a.mp4")));
    QVERIFY(FileExists(file));
    QVERIFY(!FileExists(QString()));
    QVERIFY(!FileExists(dir.filePath(QStringLiteral("missing.mp4"))));
    QVERIFY(FolderExists(dir.path()));
    // A regular file is not a folder, even though it exists.
    QVERIFY(!FolderExists(file));
    QVERIFY(!FolderExists(QString()));
    QVERIFY(!FolderExists(dir.filePath(QStringLiteral("nope"))));
}

void TestFileOps::killFileRemovesReadOnlyFile() {
    QTemporaryDir dir;
    const QString file = touch(dir.filePath(QStringLiteral("old_Stamped.mp4")));
    // Only read bits are left on the file, yet KillFile still removes it.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    KillFile(file);
    QVERIFY(!QFile::exists(file));
}

void TestFileOps::killFileIsQuietOnFailure() {
    QTemporaryDir dir;
    // None of these calls may fail loudly or remove anything.
    KillFile(dir.filePath(QStringLiteral("missing")));
    KillFile(QString());
    KillFile(dir.path()); // a folder is no file: nothing happens
    QVERIFY(QFileInfo(dir.path()).isDir());
}

void TestFileOps::killFileLeavesWhatItCannotRemove_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("removed");
    // On POSIX, removing a file needs write permission on its folder, not on the file, so only the
    // writable-folder row expects a removal.
    QTest::newRow("read-only file in a read-only folder") << "out_Stamped.mp4" << false << false;
    // An empty target means that the folder itself is handed to the helper.
    QTest::newRow("read-only folder named like the output") << "" << false << false;
    QTest::newRow("read-only file in a writable folder") << "out_Stamped.mp4" << true << true;
}

void TestFileOps::killFileLeavesWhatItCannotRemove() {
    QFETCH(QString, target);
    QFETCH(bool, folderWritable);
    QFETCH(bool, removed);
    // Root may remove anything: the removal runs as an unprivileged user who owns the files.
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("needs root to hand the files to the unprivileged user \"nobody\"");
    QTemporaryDir dir;
    // The temporary folder belongs to root, and execute permission for others lets "nobody" reach
    // the paths inside it.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("out.mp4_Stamped.mp4"));
    QVERIFY(QDir().mkdir(folder));
    const QString inside = touch(folder + QStringLiteral("/out_Stamped.mp4"));
    const QString path = target.isEmpty() ? folder : inside;
    const auto fileMode = QFileDevice::ReadOwner | QFileDevice::ReadOther;
    const auto folderMode = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                            (folderWritable ? QFileDevice::WriteOwner : QFileDevice::Permissions());
    for (const QString& owned : {folder, inside})
        QCOMPARE(::chown(QFile::encodeName(owned).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QVERIFY(QFile::setPermissions(inside, fileMode));
    QVERIFY(QFile::setPermissions(folder, folderMode));

    // setpriv switches the real and effective ids to those of "nobody" and drops the extra groups
    // before it starts the helper with the path.
    const int code = QProcess::execute(QStringLiteral("setpriv"),
                                       {QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                        QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                        QStringLiteral("--clear-groups"),
                                        QStringLiteral(ORVELLE_KILLFILE_HELPER), path});
    // The helper exits with 0 even when it could remove nothing.
    QCOMPARE(code, 0);
    QCOMPARE(QFileInfo::exists(inside), !removed);
    QVERIFY(QFileInfo(folder).isDir());
    constexpr auto shown = QFileDevice::Permissions(0x7077);
    // Only the bits in shown are compared, and the modes must come back exactly as they were set,
    // so nothing is loosened and left behind.
    QCOMPARE(QFile::permissions(folder) & shown, folderMode);
    if (!removed)
        QCOMPARE(QFile::permissions(inside) & shown, fileMode);
}

void TestFileOps::sameFileThroughOtherForms() {
    QTemporaryDir dir;
    const QString file = touch(dir.filePath(QStringLiteral("clip.mp4")));
    // link is a symbolic link to the temporary folder itself.
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("link"))));
    QVERIFY(IsSameFile(file, dir.path() + QStringLiteral("/./clip.mp4")));
    QVERIFY(IsSameFile(file, dir.path() + QStringLiteral("//clip.mp4")));
    QVERIFY(IsSameFile(file, dir.filePath(QStringLiteral("link/clip.mp4"))));
    QVERIFY(!IsSameFile(file, dir.filePath(QStringLiteral("other.mp4"))));
    // A path to a missing file matches nothing, not even itself.
    QVERIFY(!IsSameFile(dir.filePath(QStringLiteral("x")), dir.filePath(QStringLiteral("x"))));
}

QTEST_GUILESS_MAIN(TestFileOps)
#include "TestFileOps.moc"
