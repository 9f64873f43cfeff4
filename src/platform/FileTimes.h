#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvelle {

// A file's times in local time, in whole seconds; nothing when the file cannot be found.
// Local time is the one in force at the file's own date, so summer files read in winter
// are not an hour off. Where the file system keeps no birth time, the created time is the
// modified time.
std::optional<QDateTime> GetFileDateCreated(const QString& path);
std::optional<QDateTime> GetFileDateModified(const QString& path);
std::optional<QDateTime> GetFileDateAccessed(const QString& path);

// The modified and created (birth, else modified) times to the millisecond, in local time;
// nothing when the file cannot be found.
struct PreciseFileTimes {
    QDateTime modified;
    QDateTime created;
};
std::optional<PreciseFileTimes> preciseFileTimes(const QString& path);

} // namespace orvelle
