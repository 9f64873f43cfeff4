#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace orvelle {

// Asked after each folder is read, and every few thousand entries of a large one: the scan
// ends early when it answers false, so whoever waits for a walk can end it soon.
using KeepGoing = std::function<bool()>;

// The folder and every folder below it, level by level: the folder itself, then its
// children, then grandchildren; within a level by parent, then by name. Each folder ends
// in "/". Folders that cannot be listed, hidden folders (a name starting with "."), names
// with control characters, and a folder reached a second time through a link are left out,
// so the scan ends on any tree.
QStringList GetSubDirectories2016(const QString& folder, const KeepGoing& keepGoing = {});

// The names of the files in one folder that match a wildcard pattern, letter case ignored,
// in the order people sort them (numbers by value). Hidden files (a name starting with ".") are not
// listed.
QStringList ListFilesInFolder(const QString& folder, const QString& pattern);

// Whether a name holds a character the scan refuses: control characters (codes below 32
// and 127 to 159).
bool HasOddCharacters(const QString& name);

// Every file of the tree below `folder` whose name matches "*." + extension ("*": every
// file), in scan order, handed over in batches as folders are read; names beginning with
// "~" are skipped. Touches nothing but the file system, so it may run on any thread.
void ScanFolderForFiles(const QString& folder, const QString& extension,
                        const std::function<void(const QStringList&)>& addBatch,
                        const KeepGoing& keepGoing = {});

} // namespace orvelle
