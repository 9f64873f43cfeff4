#pragma once

#include "engine/FileStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace orvelle {

// One entry of the queue as it is kept between starts: the file and what runs made of it.
struct QueuedEntry {
    QString path;
    std::optional<FileStatus> status;
    QString reason;
    QString output;
    QByteArray encoderMessages;

    friend bool operator==(const QueuedEntry& a, const QueuedEntry& b) {
        return a.path == b.path && a.status == b.status && a.reason == b.reason &&
               a.output == b.output && a.encoderMessages == b.encoderMessages;
    }
};

// Where the queue is kept for the next start: a file of its own in the user's data folder,
// beside and never inside the settings.
QString queueFilePath();

// Writes the whole queue at once: a reader sees the old file or the new one, never a part.
// False when it could not be written.
bool writeQueue(const QString& file, const QList<QueuedEntry>& entries);
// Nothing when there is no such file or it is not a queue this program wrote.
std::optional<QList<QueuedEntry>> readQueue(const QString& file);

// The queue as the next start takes it up: a file that was being stamped was interrupted,
// and one that was only waiting has not been started; what was done stays.
QList<QueuedEntry> queueAfterRestart(QList<QueuedEntry> entries);

} // namespace orvelle
