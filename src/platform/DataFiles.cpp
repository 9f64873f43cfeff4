/*
 * Picks where a shipped file lives: beside the program if it exists there, else the installed
 * folder configured at build time if it exists there, else beside anyway.
 */
#include "platform/DataFiles.h"

#include <QDir>
#include <QFileInfo>

namespace orvelle {

QString dataFilePath(const QString& programFolder, const QString& name) {
    const QString beside = programFolder + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QDir::cleanPath(programFolder + QLatin1Char('/') +
                        QStringLiteral(ORVELLE_DATA_FROM_PROGRAM) + QLatin1Char('/') + name);
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace orvelle
