/*
 * Reads a file's birth, modification and access times with statx and turns them into local
 * QDateTime values, in whole seconds for the three getters and to the millisecond for
 * preciseFileTimes. Each call queries the file anew; a failed query gives nothing, and a missing
 * birth time falls back to the modification time.
 */
#include "platform/FileTimes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvelle {

namespace {

// The file's times straight from the system: Qt takes a time of exactly 0 (the epoch) for
// "not known", and a file can hold that time.
struct SystemTimes {
    std::optional<statx_timestamp> born;
    statx_timestamp modified{};
    statx_timestamp accessed{};
};

qint64 millisecondsOf(const statx_timestamp& time) {
    // Nanoseconds below a millisecond are dropped: 5 s and 999999999 ns give 5999 ms.
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

std::optional<SystemTimes> systemTimes(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    struct statx info {};
    const QByteArray name = QFile::encodeName(path);
    if (statx(AT_FDCWD, name.constData(), 0, STATX_BTIME | STATX_MTIME | STATX_ATIME, &info) != 0)
        return std::nullopt;
    SystemTimes times;
    // The file system may leave the birth time out of its reply, so it is kept only when the mask
    // confirms it was filled in.
    if (info.stx_mask & STATX_BTIME)
        times.born = info.stx_btime;
    times.modified = info.stx_mtime;
    times.accessed = info.stx_atime;
    return times;
}

// In whole seconds: the texts carry no fraction.
QDateTime localTime(const statx_timestamp& time) {
    // Converting from the epoch value to local time applies the offset in force at that instant.
    return QDateTime::fromSecsSinceEpoch(time.tv_sec).toLocalTime();
}

QDateTime preciseLocalTime(const statx_timestamp& time) {
    return QDateTime::fromMSecsSinceEpoch(millisecondsOf(time)).toLocalTime();
}

} // namespace

std::optional<QDateTime> GetFileDateCreated(const QString& path) {
    const auto times = systemTimes(path);
    if (!times)
        return std::nullopt;
    // value_or takes the modification time when no birth time was reported.
    return localTime(times->born.value_or(times->modified));
}

std::optional<QDateTime> GetFileDateModified(const QString& path) {
    const auto times = systemTimes(path);
    return times ? std::optional(localTime(times->modified)) : std::nullopt;
}

std::optional<QDateTime> GetFileDateAccessed(const QString& path) {
    const auto times = systemTimes(path);
    return times ? std::optional(localTime(times->accessed)) : std::nullopt;
}

std::optional<PreciseFileTimes> preciseFileTimes(const QString& path) {
    const auto times = systemTimes(path);
    if (!times)
        return std::nullopt;
    return PreciseFileTimes{preciseLocalTime(times->modified),
                            preciseLocalTime(times->born.value_or(times->modified))};
}

} // namespace orvelle
