/*
 * Works out when a recording began, for the date and time clocks. RecordingStart prefers the
 * media's own creation time, then the file's modified time less its length, then the file's
 * creation time. recordingStartOf reads the file's precise times and adds the clock correction.
 * clockOfFile builds the running clock from the result.
 */
#include "engine/RecordingStart.h"

#include "platform/FileTimes.h"

#include <cmath>

namespace orvelle {

std::optional<qint64> lengthMsOf(const MediaFacts& media) {
    // A missing, infinite, NaN or negative duration gives no length; 12.3456 s rounds to 12346 ms.
    if (!media.durationSeconds || !std::isfinite(*media.durationSeconds) ||
        *media.durationSeconds < 0)
        return std::nullopt;
    return std::llround(*media.durationSeconds * 1000);
}

std::optional<QDateTime> RecordingStart(const MediaFacts& media, const QDateTime& modified,
                                        const QDateTime& created) {
    if (media.creationTime && media.creationTime->isValid())
        return media.creationTime;
    const std::optional<qint64> length = lengthMsOf(media);
    // E.g. modified at 10:05:00 with a length of 300000 ms gives 10:00:00.
    if (modified.isValid() && length)
        return modified.addMSecs(-*length);
    if (created.isValid())
        return created;
    return std::nullopt;
}

std::optional<QDateTime> recordingStartOf(const QString& path, const MediaFacts& media,
                                          qint64 clockCorrectionSeconds) {
    // The system's own times: a file can be modified at the epoch, which Qt reads as unknown.
    const std::optional<PreciseFileTimes> file = preciseFileTimes(path);
    if (!file)
        return std::nullopt;
    const std::optional<QDateTime> start = RecordingStart(media, file->modified, file->created);
    if (!start)
        return std::nullopt;
    // The correction applies to whichever of the three times was chosen.
    return start->addSecs(clockCorrectionSeconds);
}

std::optional<RunningClock> clockOfFile(ClockFace face, bool milliseconds, const QString& path,
                                        const MediaFacts& media, const QLocale& locale,
                                        qint64 clockCorrectionSeconds) {
    // The elapsed clock counts from zero, so no file times are read and it never fails.
    if (face == ClockFace::Elapsed)
        return RunningClock(face, milliseconds, locale);
    const std::optional<QDateTime> start = recordingStartOf(path, media, clockCorrectionSeconds);
    if (!start)
        return std::nullopt;
    return RunningClock(face, milliseconds, locale, *start, lengthMsOf(media));
}

} // namespace orvelle
