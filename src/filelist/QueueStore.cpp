#include "filelist/QueueStore.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace orvelle {

namespace {

// A binary stream rather than text: a queue of 100,000 files is read back at start-up in
// well under the time a text format needs to be parsed, and it is only ever read by us.
constexpr quint32 kMagic = 0x4f525651; // "ORVQ"
constexpr quint32 kFormat = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
constexpr qint8 kNoStatus = -1;
constexpr qint8 kLastStatus = qint8(FileStatus::Interrupted);

} // namespace

QString queueFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/queue");
}

bool writeQueue(const QString& file, const QList<QueuedEntry>& entries) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QDataStream stream(&out);
    stream.setVersion(kStreamVersion);
    stream << kMagic << kFormat << quint64(entries.size());
    for (const QueuedEntry& entry : entries)
        stream << entry.path << (entry.status ? qint8(*entry.status) : kNoStatus) << entry.reason
               << entry.output << entry.encoderMessages;
    if (stream.status() != QDataStream::Ok) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

std::optional<QList<QueuedEntry>> readQueue(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream stream(&in);
    stream.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint32 format = 0;
    quint64 count = 0;
    stream >> magic >> format >> count;
    if (stream.status() != QDataStream::Ok || magic != kMagic || format != kFormat)
        return std::nullopt;
    QList<QueuedEntry> entries;
    // The count is only trusted as far as the file is long enough to hold it.
    entries.reserve(qsizetype(std::min<quint64>(count, quint64(in.size()))));
    for (quint64 i = 0; i < count; ++i) {
        QueuedEntry entry;
        qint8 status = kNoStatus;
        stream >> entry.path >> status >> entry.reason >> entry.output >> entry.encoderMessages;
        if (stream.status() != QDataStream::Ok || status < kNoStatus || status > kLastStatus)
            return std::nullopt;
        if (status != kNoStatus)
            entry.status = FileStatus(status);
        entries.append(std::move(entry));
    }
    if (!stream.atEnd())
        return std::nullopt;
    return entries;
}

QList<QueuedEntry> queueAfterRestart(QList<QueuedEntry> entries) {
    for (QueuedEntry& entry : entries) {
        if (entry.status == FileStatus::Stamping)
            entry.status = FileStatus::Interrupted;
        else if (entry.status == FileStatus::Waiting)
            entry.status.reset();
    }
    return entries;
}

} // namespace orvelle
