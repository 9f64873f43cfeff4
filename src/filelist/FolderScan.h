#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace orvelle {

// Called often during a scan so the window keeps answering; it decides itself how often
// it actually handles events. The scan ends early, after the folder it has just read, when
// it answers false.
using KeepAlive = std::function<bool()>;

// The folder and every folder below it, level by level: the folder itself, then its
// children, then grandchildren; within a level by parent, then by name. Each folder ends
// in "/". Folders that cannot be listed, hidden folders (a name starting with "."), names
// with control characters, and a folder reached a second time through a link are left out,
// so the scan ends on any tree.
QStringList GetSubDirectories2016(const QString& folder, const KeepAlive& keepAlive = {});

// The names of the files in one folder that match a wildcard pattern, letter case ignored,
// sorted by name. Hidden files (a name starting with ".") are not listed.
QStringList ListFilesInFolder(const QString& folder, const QString& pattern);

// Whether a name holds a character the scan refuses: control characters (codes below 32
// and 127 to 159).
bool HasOddCharacters(const QString& name);

// Every file of the tree below `folder` whose name matches "*." + extension ("*": every
// file), in scan order,
// handed over in batches as each folder is read; names beginning with "~" are skipped.
void ScanFolderForFiles(const QString& folder, const QString& extension,
                        const std::function<void(const QStringList&)>& addBatch,
                        const KeepAlive& keepAlive = {});

} // namespace orvelle
