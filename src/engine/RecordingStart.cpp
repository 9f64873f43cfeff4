#include "engine/RecordingStart.h"

#include <QFileInfo>

#include <cmath>

namespace orvelle {

namespace {

std::optional<qint64> lengthMs(const MediaFacts& media) {
    if (!media.durationSeconds || !std::isfinite(*media.durationSeconds) ||
        *media.durationSeconds < 0)
        return std::nullopt;
    return std::llround(*media.durationSeconds * 1000);
}

} // namespace

std::optional<QDateTime> RecordingStart(const MediaFacts& media, const QDateTime& modified,
                                        const QDateTime& created) {
    if (media.creationTime && media.creationTime->isValid())
        return media.creationTime;
    const std::optional<qint64> length = lengthMs(media);
    if (modified.isValid() && length)
        return modified.addMSecs(-*length);
    if (created.isValid())
        return created;
    return std::nullopt;
}

std::optional<RunningClock> clockOfFile(ClockFace face, bool milliseconds, const QString& path,
                                        const MediaFacts& media, const QLocale& locale) {
    if (face == ClockFace::Elapsed)
        return RunningClock(face, milliseconds, locale);
    const QFileInfo file(path);
    if (!file.exists())
        return std::nullopt;
    const QDateTime birth = file.birthTime();
    const std::optional<QDateTime> start =
        RecordingStart(media, file.lastModified(), birth.isValid() ? birth : file.lastModified());
    if (!start)
        return std::nullopt;
    return RunningClock(face, milliseconds, locale, *start, lengthMs(media));
}

} // namespace orvelle
