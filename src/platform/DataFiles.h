#pragma once

#include <QString>

namespace orvelle {

// Where a file or folder that ships with the program is. Beside the program comes first, so
// a build tree or a copy kept in one folder uses its own files; then the installed data
// folder (share/orvelle next to the program's bin folder). When neither holds it, the place
// beside the program, where a missing optional file is simply not found.
QString dataFilePath(const QString& programFolder, const QString& name);

} // namespace orvelle
