#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

class TestFileOps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void existence();
    void killFileRemovesReadOnlyFile();
    void killFileIsQuietOnFailure();
    void sameFileThroughOtherForms();

private:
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
    QVERIFY(!FolderExists(file));
    QVERIFY(!FolderExists(QString()));
    QVERIFY(!FolderExists(dir.filePath(QStringLiteral("nope"))));
}

void TestFileOps::killFileRemovesReadOnlyFile() {
    QTemporaryDir dir;
    const QString file = touch(dir.filePath(QStringLiteral("old_Stamped.mp4")));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    KillFile(file);
    QVERIFY(!QFile::exists(file));
}

void TestFileOps::killFileIsQuietOnFailure() {
    QTemporaryDir dir;
    KillFile(dir.filePath(QStringLiteral("missing")));
    KillFile(QString());
    KillFile(dir.path()); // a folder is no file: nothing happens
    QVERIFY(QFileInfo(dir.path()).isDir());
}

void TestFileOps::sameFileThroughOtherForms() {
    QTemporaryDir dir;
    const QString file = touch(dir.filePath(QStringLiteral("clip.mp4")));
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("link"))));
    QVERIFY(IsSameFile(file, dir.path() + QStringLiteral("/./clip.mp4")));
    QVERIFY(IsSameFile(file, dir.path() + QStringLiteral("//clip.mp4")));
    QVERIFY(IsSameFile(file, dir.filePath(QStringLiteral("link/clip.mp4"))));
    QVERIFY(!IsSameFile(file, dir.filePath(QStringLiteral("other.mp4"))));
    QVERIFY(!IsSameFile(dir.filePath(QStringLiteral("x")), dir.filePath(QStringLiteral("x"))));
}

QTEST_GUILESS_MAIN(TestFileOps)
#include "TestFileOps.moc"
