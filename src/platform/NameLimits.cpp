/*
 * Checks a path's file name, counted in bytes of the file system's encoding, against the longest
 * name that pathconf reports for its folder.
 */
#include "platform/NameLimits.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace orvelle {

QString NameLengthProblem(const QString& path) {
    const QFileInfo info(path);
    const long limit = pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype length = QFile::encodeName(info.fileName()).size();
    // pathconf answers -1 when the limit is unknown or indeterminate, and that case counts as
    // fitting.
    if (limit <= 0 || length <= limit)
        return {};
    return QStringLiteral("the name %1 is %2 bytes long; the file system allows %3")
        .arg(info.fileName())
        .arg(length)
        .arg(limit);
}

} // namespace orvelle
