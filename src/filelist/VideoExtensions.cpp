/*
 * Lists the video extensions and tests file names against them.
 */
#include "filelist/VideoExtensions.h"

#include <QFileInfo>

namespace orvelle {

const QStringList& videoExtensions() {
    static const QStringList extensions = {
        QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("mpg"), QStringLiteral("mpeg"),
        QStringLiteral("wmv"), QStringLiteral("mov"), QStringLiteral("flv")};
    return extensions;
}

bool hasVideoExtension(const QString& fileName) {
    // Only the part after the last dot counts: "a.MP4" matches, "a.mp4.bak" does not.
    return videoExtensions().contains(QFileInfo(fileName).suffix().toLower());
}

} // namespace orvelle
