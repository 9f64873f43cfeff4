#include "platform/FileTimes.h"

#include <QFileInfo>

namespace orvelle {

namespace {

std::optional<QDateTime> wholeSeconds(const QDateTime& time) {
    if (!time.isValid())
        return std::nullopt;
    QDateTime local = time.toLocalTime();
    local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
    return local;
}

std::optional<QFileInfo> existing(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info;
}

} // namespace

std::optional<QDateTime> GetFileDateCreated(const QString& path) {
    const auto info = existing(path);
    if (!info)
        return std::nullopt;
    const QDateTime birth = info->birthTime();
    return wholeSeconds(birth.isValid() ? birth : info->lastModified());
}

std::optional<QDateTime> GetFileDateModified(const QString& path) {
    const auto info = existing(path);
    return info ? wholeSeconds(info->lastModified()) : std::nullopt;
}

std::optional<QDateTime> GetFileDateAccessed(const QString& path) {
    const auto info = existing(path);
    return info ? wholeSeconds(info->lastRead()) : std::nullopt;
}

} // namespace orvelle
