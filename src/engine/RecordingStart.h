#pragma once

#include "engine/RunningClock.h"
#include "platform/MediaInspector.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvelle {

// When a video's first frame was recorded: the container's creation time where the file has
// one (phones and cameras write it); else its modified time less its length, since a camera
// writes the file while it records; else its created time. Nothing when none is known.
std::optional<QDateTime> RecordingStart(const MediaFacts& media, const QDateTime& modified,
                                        const QDateTime& created);

// How long the video runs, in whole milliseconds, where its facts say.
std::optional<qint64> lengthMsOf(const MediaFacts& media);

// When the first frame of the file at `path` was recorded, corrected by
// `clockCorrectionSeconds` for a camera whose clock was wrong; nothing when it is not known.
std::optional<QDateTime> recordingStartOf(const QString& path, const MediaFacts& media,
                                          qint64 clockCorrectionSeconds = 0);

// The running clock of a video file, from what the file and its `media` facts tell about
// its recording; nothing when the face shows the time of day and the recording's start
// cannot be had.
std::optional<RunningClock> clockOfFile(ClockFace face, bool milliseconds, const QString& path,
                                        const MediaFacts& media, const QLocale& locale = QLocale(),
                                        qint64 clockCorrectionSeconds = 0);

} // namespace orvelle
