#pragma once

#include "platform/PathHelpers.h"

#include <QString>

namespace orvelle {

// The chosen folder (or the source's own) joined with the source's file name.
QString JoinedOutputPath(const QString& source, bool saveToFolder, const QString& outputFolder,
                         PathStyle style = hostPathStyle());

// Where a source's stamped copy goes: into the chosen folder under the source's own name,
// or next to the source as NAME_Stamped.EXT. Whenever the first choice would name the
// source itself, as text or as the file system resolves it, "_Stamped" is added, so the
// result never names the source.
QString OutputPathFor(const QString& source, bool saveToFolder, const QString& outputFolder,
                      PathStyle style = hostPathStyle());

// The "_Stamped" form of a path: before the extension, or at the end when the file name
// itself has none. A number from 2 on gives the further forms NAME_Stamped_2.EXT and so on.
QString StampedPathOf(const QString& path, int number = 1, PathStyle style = hostPathStyle());

} // namespace orvelle
