#pragma once

#include <QString>

namespace orvelle {

// Tolerant file helpers: they answer false or do nothing, and never report.
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
// Removes the file, a read-only one too. Never acts on a folder, and leaves the permissions
// of a file it could not remove as they were.
void KillFile(const QString& path);
// True when both paths name the same file as the file system resolves them (same device
// and inode), whatever way the texts are written.
bool IsSameFile(const QString& a, const QString& b);

} // namespace orvelle
