#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include <optional>

namespace orvelle {

// What opening a video once tells about it. Only this layer links the media libraries that
// answer it.
struct MediaFacts {
    // Empty when the file opened; otherwise why it could not be opened.
    QString error;
    // What the encoder prints about this file when given it as its input, word for word.
    QString description;
    // A stream of moving pictures; a cover picture alone does not count.
    bool hasVideo = false;
    // The size and, where the container knows it, the frame count of the first such stream.
    QSize frameSize;
    std::optional<qint64> frameCount;
    // Seconds, where the container knows them.
    std::optional<double> durationSeconds;
    // The container's creation_time tag, in UTC, when present.
    std::optional<QDateTime> creationTime;

    bool opened() const { return error.isEmpty(); }
};

// Opens the file with the encoder's own libraries and reads its streams. Safe to call from
// several threads at once.
MediaFacts InspectMedia(const QString& path);

// The container the encoder would write for a file of this name, chosen by its extension
// as the encoder chooses it ("mp4", "matroska", "avi"); empty when the name says none.
QString ContainerForName(const QString& fileName);

} // namespace orvelle
