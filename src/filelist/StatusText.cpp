#include "filelist/StatusText.h"

#include "platform/PathHelpers.h"
#include "platform/Rounding.h"

namespace orvelle {

namespace {

const QString kDot = QStringLiteral(" \u00b7 ");

} // namespace

QString timeLeftText(double seconds) {
    if (seconds < 60)
        return QStringLiteral("less than a minute left");
    const qint64 minutes = roundHalfEven(seconds / 60);
    if (minutes < 60)
        return QStringLiteral("about %1 min left").arg(minutes);
    const qint64 rest = minutes % 60;
    return rest == 0 ? QStringLiteral("about %1 h left").arg(minutes / 60)
                     : QStringLiteral("about %1 h %2 min left").arg(minutes / 60).arg(rest);
}

QString fileStatusText(FileStatus status, const QString& detail, std::optional<double> fraction,
                       std::optional<double> secondsLeft) {
    switch (status) {
    case FileStatus::Waiting:
        return QStringLiteral("waiting");
    case FileStatus::Stamping: {
        QString text = QStringLiteral("stamping");
        if (fraction)
            text += QStringLiteral(" %1%").arg(roundHalfEven(*fraction * 100));
        if (secondsLeft)
            text += kDot + timeLeftText(*secondsLeft);
        return text;
    }
    case FileStatus::Stamped:
        return QStringLiteral("stamped");
    case FileStatus::Failed:
        return QStringLiteral("failed");
    case FileStatus::Renamed:
        return QStringLiteral("renamed to ") + FileNameOf(detail);
    case FileStatus::Skipped:
        return QStringLiteral("skipped");
    case FileStatus::Stopped:
        return QStringLiteral("stopped");
    }
    return {};
}

QString fileStatusDetail(FileStatus status, const QString& detail) {
    switch (status) {
    case FileStatus::Stamped:
    case FileStatus::Renamed:
        return QStringLiteral("Stamped into ") + detail;
    case FileStatus::Stopped:
        return QStringLiteral("Stopped before the end; nothing was written");
    default:
        return detail;
    }
}

} // namespace orvelle
