#include "ui/RunStatusText.h"

#include "filelist/StatusText.h"

namespace orvelle {

namespace {

const QString kDot = QStringLiteral(" \u00b7 ");

} // namespace

QString batchLineText(int started, int files, double fileDone, double elapsedSeconds) {
    QString text = QStringLiteral("file %1 of %2").arg(started).arg(files);
    const double done = started - 1 + fileDone;
    if (done > 0)
        text += kDot + timeLeftText(elapsedSeconds * (files - done) / done);
    return text;
}

} // namespace orvelle
