/*
 * Small file helpers for tests: create empty files along with their folders under a temporary
 * directory, build string lists from UTF-8 literals, and hash file contents with SHA-256 to
 * compare files.
 */
#include "support/FileTree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orvelle::test {

QString touch(const QTemporaryDir& dir, const QString& relative) {
    const QString path = dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Opening WriteOnly creates the file or empties an existing one. The result is not checked,
    // and the path is returned either way.
    file.open(QIODevice::WriteOnly);
    return path;
}

QStringList names(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads the whole file into memory before hashing.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace orvelle::test
