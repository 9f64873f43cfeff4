#include "filelist/FolderScan.h"

#include "filelist/NaturalOrder.h"
#include "platform/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <memory>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

namespace {

// How many paths gather before they go to the list in one batch.
constexpr qsizetype kBatchSize = 2000;
// How many entries of one folder are read before the scan asks whether to go on.
constexpr int kEntriesBetweenAsks = 4096;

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

// One folder as its directory listing gives it: the names of its sub-folders and of its
// files, hidden entries (a name starting with ".") left out.
struct Listing {
    FolderIdentity id{};
    QStringList folders;
    QStringList files;
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The listing's own entry type says what most entries are, so only links and entries of
// unknown type cost a look at what they lead to. A folder that cannot be both read and
// entered is not listed, nor one whose reading was told to stop.
bool readFolder(const QString& folder, Listing& listing, const KeepGoing& keepGoing) {
    const QByteArray path = QFile::encodeName(folder);
    if (::access(path.constData(), R_OK | X_OK) != 0)
        return false;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(path.constData()));
    if (!dir)
        return false;
    const int fd = ::dirfd(dir.get());
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    listing.id = {info.st_dev, info.st_ino};
    int sinceAsked = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (++sinceAsked == kEntriesBetweenAsks) {
            sinceAsked = 0;
            if (!keepGoing())
                return false;
        }
        if (entry->d_name[0] == '.')
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            if (::fstatat(fd, entry->d_name, &info, 0) != 0)
                continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR)
            listing.folders.append(QFile::decodeName(entry->d_name));
        else if (type == DT_REG)
            listing.files.append(QFile::decodeName(entry->d_name));
    }
    return true;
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

QStringList ListFilesInFolder(const QString& folder, const QString& pattern) {
    QStringList names = QDir(folder).entryList({pattern}, QDir::Files | QDir::System, QDir::NoSort);
    sortNaturally(names);
    return names;
}

namespace {

// Walks the tree level by level, reading each folder once: `onFolder` gets the folder (with
// a trailing "/") and the names of its files, unsorted (most may not be wanted), while its
// subfolders are walked in the order people sort them. A folder reached again
// through a link is passed over when its turn comes, which keeps the first path to it, as the queue
// is walked in the order it was filled.
void walkTree(const QString& folder, const KeepGoing& keepGoing,
              const std::function<void(const QString&, QStringList&)>& onFolder) {
    bool stopped = false;
    const KeepGoing goOn = [&] {
        stopped = stopped || (keepGoing && !keepGoing());
        return !stopped;
    };
    QSet<FolderIdentity> visited;
    QStringList queue{withSlash(CollapseBackslashes(folder))};
    // The queue grows while it is walked, which gives the level-by-level order.
    for (qsizetype i = 0; i < queue.size(); ++i) {
        const QString current = queue[i];
        Listing listing;
        const bool read = readFolder(current, listing, goOn);
        if (stopped)
            return;
        if (!read || visited.contains(listing.id))
            continue;
        visited.insert(listing.id);
        sortNaturally(listing.folders);
        for (const QString& name : std::as_const(listing.folders))
            if (!HasOddCharacters(name))
                queue.append(current + name + QLatin1Char('/'));
        onFolder(current, listing.files);
        if (!goOn())
            return;
    }
}

} // namespace

QStringList GetSubDirectories2016(const QString& folder, const KeepGoing& keepGoing) {
    QStringList folders;
    walkTree(folder, keepGoing,
             [&](const QString& current, QStringList&) { folders.append(current); });
    return folders;
}

void ScanFolderForFiles(const QString& folder, const QString& extension,
                        const std::function<void(const QStringList&)>& addBatch,
                        const KeepGoing& keepGoing) {
    // "*" means every file, also one without a point in its name.
    const QString pattern =
        extension == QStringLiteral("*") ? extension : QStringLiteral("*.") + extension;
    const QRegularExpression matches =
        QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    QStringList batch;
    walkTree(folder, keepGoing, [&](const QString& current, QStringList& files) {
        QStringList wanted;
        for (const QString& name : std::as_const(files))
            if (!name.startsWith(QLatin1Char('~')) && matches.match(name).hasMatch())
                wanted.append(name);
        sortNaturally(wanted);
        for (const QString& name : std::as_const(wanted))
            batch.append(current + name);
        if (batch.size() >= kBatchSize) {
            addBatch(batch);
            batch.clear();
        }
    });
    if (!batch.isEmpty())
        addBatch(batch);
}

} // namespace orvelle
