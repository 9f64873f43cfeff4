#include "filelist/FolderScan.h"

#include "platform/PathHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>

namespace orvelle {

namespace {

// How many paths gather before they go to the list in one batch.
constexpr qsizetype kBatchSize = 2000;

struct FolderIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
};

size_t qHash(const FolderIdentity& id, size_t seed = 0) {
    return ::qHash(quint64(id.device), seed) ^ ::qHash(quint64(id.inode), seed);
}

bool identify(const QString& folder, FolderIdentity& id) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

// A folder can be listed when it can be read and entered.
bool canList(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

bool HasOddCharacters(const QString& name) {
    for (const QChar c : name) {
        const ushort code = c.unicode();
        if (code < 32 || (code >= 127 && code <= 159))
            return true;
    }
    return false;
}

bool IsExistingFile(const QString& path) {
    return QFileInfo(path).isFile();
}

QStringList ListFilesInFolder(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::System, QDir::Name);
}

namespace {

// Walks the tree level by level, reading each folder once: `onFolder` gets the folder (with
// a trailing "/") and the names of its files, sorted; hidden entries are not listed.
void walkTree(const QString& folder, const KeepAlive& keepAlive,
              const std::function<void(const QString&, QStringList&)>& onFolder) {
    QSet<FolderIdentity> visited;
    FolderIdentity id{};
    const QString root = withSlash(CollapseBackslashes(folder));
    if (!identify(root, id) || !canList(root))
        return;
    visited.insert(id);
    QStringList queue{root};
    // The queue grows while it is walked, which gives the level-by-level order.
    for (qsizetype i = 0; i < queue.size(); ++i) {
        const QString current = queue[i];
        QStringList folders;
        QStringList files;
        QDirIterator entries(current,
                             QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            entries.next();
            const QFileInfo entry = entries.fileInfo();
            (entry.isDir() ? folders : files).append(entry.fileName());
        }
        folders.sort();
        files.sort();
        for (const QString& name : std::as_const(folders)) {
            if (HasOddCharacters(name))
                continue;
            const QString child = current + name + QLatin1Char('/');
            if (!identify(child, id) || visited.contains(id) || !canList(child))
                continue;
            visited.insert(id);
            queue.append(child);
        }
        onFolder(current, files);
        if (keepAlive && !keepAlive())
            return;
    }
}

} // namespace

QStringList GetSubDirectories2016(const QString& folder, const KeepAlive& keepAlive) {
    QStringList folders;
    walkTree(folder, keepAlive,
             [&](const QString& current, QStringList&) { folders.append(current); });
    return folders;
}

void ScanFolderForFiles(const QString& folder, const QString& extension,
                        const std::function<void(const QStringList&)>& addBatch,
                        const KeepAlive& keepAlive) {
    // "*" means every file, also one without a point in its name.
    const QString pattern =
        extension == QStringLiteral("*") ? extension : QStringLiteral("*.") + extension;
    const QRegularExpression matches =
        QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    QStringList batch;
    walkTree(folder, keepAlive, [&](const QString& current, QStringList& files) {
        for (const QString& name : std::as_const(files)) {
            if (name.startsWith(QLatin1Char('~')) || !matches.match(name).hasMatch())
                continue;
            const QString path = current + name;
            if (IsExistingFile(path))
                batch.append(path);
        }
        if (batch.size() >= kBatchSize) {
            addBatch(batch);
            batch.clear();
        }
    });
    if (!batch.isEmpty())
        addBatch(batch);
}

} // namespace orvelle
