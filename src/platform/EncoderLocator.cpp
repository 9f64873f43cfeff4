/*
 * Finds the encoder by searching PATH for an executable named ffmpeg, and supplies the fixed text
 * shown when that search comes back empty.
 */
#include "platform/EncoderLocator.h"

#include <QStandardPaths>

namespace orvelle {

QString LocateEncoder() {
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString encoderMissingMessage() {
    return QStringLiteral(
        "FFmpeg was not found. Orvelle stamps videos with the FFmpeg installed on this "
        "computer.\n\n"
        "Install it with your package manager (on Debian or Ubuntu: sudo apt-get install ffmpeg), "
        "then start stamping again.");
}

} // namespace orvelle
