/*
 * File helpers over Qt and POSIX calls that answer false, empty or nothing on failure instead of
 * throwing; file identity comes from the device and inode numbers that stat reports.
 */
#include "platform/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A path counts as existing only when its modification time can also be read.
    return info.exists() && info.lastModified().isValid();
}

bool FolderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString FolderWriteProblem(const QString& folder) {
    // mkstemp replaces the trailing XXXXXX with a unique suffix, so the probe never overwrites an
    // existing file; on failure the errno text is the answer.
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/.orvelle-write-check-XXXXXX"));
    const int file = ::mkstemp(name.data());
    if (file < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(file);
    ::unlink(name.constData());
    return {};
}

bool IsSpecialFile(const QString& path) {
    struct stat status {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
           !S_ISREG(status.st_mode);
}

void KillFile(const QString& path) {
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    if (QFile::remove(path))
        return;
    // A file whose own permissions forbid writing: make it writable, then remove it; when it
    // still cannot go, it keeps the permissions it had.
    const QFileDevice::Permissions before = QFile::permissions(path);
    // A file its owner may already write but that still would not go is left as it is; otherwise
    // the old permissions are put back only when removal fails after the change.
    if (before & QFileDevice::WriteOwner)
        return;
    if (QFile::setPermissions(path, before | QFileDevice::WriteOwner) && !QFile::remove(path))
        QFile::setPermissions(path, before);
}

std::optional<FileIdentity> FileIdentityOf(const QString& path) {
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

bool IsSameFile(const QString& a, const QString& b) {
    const auto first = FileIdentityOf(a);
    return first && first == FileIdentityOf(b);
}

} // namespace orvelle
