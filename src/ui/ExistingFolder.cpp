/*
 * Walks the candidates in order, skipping empty ones and non-directories; falls back to home.
 */
#include "ui/ExistingFolder.h"

#include <QDir>
#include <QFileInfo>

namespace orvelle {

QString existingFolder(const QStringList& candidates) {
    for (const QString& folder : candidates)
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

} // namespace orvelle
