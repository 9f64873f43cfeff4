#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include <optional>

namespace orvelle {

// What opening a video once, in process, tells about it. Nothing above the platform layer
// sees the media libraries that answer it.
struct MediaFacts {
    // Empty when the file opened; otherwise why it could not be opened.
    QString error;
    // The stream description exactly as the encoder prints it for "-i FILE".
    QString description;
    bool hasVideo = false;
    QSize frameSize;
    // Seconds, where the container knows them.
    std::optional<double> durationSeconds;
    std::optional<qint64> frameCount;
    // The container's creation_time tag, in UTC, when present.
    std::optional<QDateTime> creationTime;

    bool opened() const { return error.isEmpty(); }
};

// Opens the file with the encoder's own libraries and reads its streams.
MediaFacts InspectMedia(const QString& path);

} // namespace orvelle
