/*
 * Builds the English texts the list and the line under it show: file counts, statuses, tooltip
 * details and time left. The tooltip of a file being stamped starts with the same short text the
 * list shows.
 */
#include "filelist/StatusText.h"

#include "platform/Rounding.h"

namespace orvelle {

namespace {

// A middle dot with a space on each side, joining the parts of one line.
const QString kDot = QStringLiteral(" \u00b7 ");

QString filesText(int files) {
    return files == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(files);
}

} // namespace

// Minutes are rounded before the hour test, so 3590 seconds (59.8 minutes) rounds to 60 and reads
// "about 1 h left"; 3725 seconds gives 62 minutes, "about 1 h 2 min left".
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

QString fileStatusText(FileStatus status, std::optional<double> fraction) {
    switch (status) {
    case FileStatus::Waiting:
        return QStringLiteral("waiting");
    case FileStatus::Stamping:
        // A fraction of 0.423 shows as "stamping 42%"; without a fraction no number is shown.
        return fraction ? QStringLiteral("stamping %1%").arg(roundHalfEven(*fraction * 100))
                        : QStringLiteral("stamping");
    case FileStatus::Stamped:
        return QStringLiteral("stamped");
    case FileStatus::Failed:
        return QStringLiteral("failed");
    case FileStatus::Renamed:
        return QStringLiteral("renamed");
    case FileStatus::Skipped:
        return QStringLiteral("skipped");
    case FileStatus::Stopped:
        return QStringLiteral("stopped");
    case FileStatus::Interrupted:
        return QStringLiteral("interrupted");
    }
    // Reached only for a value outside the listed statuses.
    return {};
}

// Stamping adds the time left to the short text; for Waiting, Failed and Skipped the given detail
// is returned as it is, which may be empty.
QString fileStatusDetail(FileStatus status, const QString& detail, std::optional<double> fraction,
                         std::optional<double> secondsLeft) {
    switch (status) {
    case FileStatus::Stamping: {
        QString text = fileStatusText(status, fraction);
        if (secondsLeft)
            text += kDot + timeLeftText(*secondsLeft);
        return text;
    }
    case FileStatus::Renamed:
        return QStringLiteral("Stamped under another name into ") + detail;
    case FileStatus::Stamped:
        return QStringLiteral("Stamped into ") + detail;
    case FileStatus::Stopped:
        return QStringLiteral("Stopped before the end; nothing was written");
    case FileStatus::Interrupted:
        return QStringLiteral("The program ended while this file was being stamped; nothing "
                              "was written");
    default:
        return detail;
    }
}

QString listCountsText(int files, int stamped, int failed) {
    return filesText(files) + kDot + QStringLiteral("%1 stamped").arg(stamped) + kDot +
           QStringLiteral("%1 failed").arg(failed);
}

QString restoredQueueText(int files, int stamped) {
    return QStringLiteral("Restored %1 from the last run; %2 stamped")
        .arg(filesText(files))
        .arg(stamped);
}

// Singular or plural wording is chosen by the count, as in filesText.
QString duplicatesSkippedText(int skipped) {
    return skipped == 1
               ? QStringLiteral("1 file already in the list was not added again.")
               : QStringLiteral("%1 files already in the list were not added again.").arg(skipped);
}

} // namespace orvelle
