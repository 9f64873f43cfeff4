#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace orvelle {

// Tolerant file helpers: they answer false or do nothing, and never report.
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
// Why a new file cannot be made in the folder ("Permission denied"), found by making one and
// removing it again; empty when it can.
QString FolderWriteProblem(const QString& folder);
// True when the path names something that exists but is no regular file: a FIFO, a device,
// a socket or a folder. Opening such a thing to read it may block for good.
bool IsSpecialFile(const QString& path);
// Removes the file, a read-only one too. Never acts on a folder, and leaves the permissions
// of a file it could not remove as they were.
void KillFile(const QString& path);
// Which file a path names as the file system resolves it: one file has one identity,
// whatever the spelling of its path, links included.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode;
    }
};

inline size_t qHash(const FileIdentity& identity, size_t seed = 0) {
    return qHashMulti(seed, identity.device, identity.inode);
}

// Nothing when the path names nothing that exists.
std::optional<FileIdentity> FileIdentityOf(const QString& path);

// True when both paths name the same file as the file system resolves them (same device
// and inode), whatever way the texts are written.
bool IsSameFile(const QString& a, const QString& b);

} // namespace orvelle
