#include "platform/StagedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace orvelle {

namespace {

// Bytes of the final name, of its extension and of the host name that the hidden name
// shows: enough to recognise them, few enough that the hidden name of any result name stays
// within 160 bytes, well below every file system's limit.
constexpr qsizetype kNameShown = 40;
constexpr qsizetype kExtensionShown = 16;
constexpr qsizetype kHostShown = 32;

// The longest start of `text` that is at most `bytes` long in the file system's encoding.
QString leftBytes(const QString& text, qsizetype bytes) {
    QString left = text.left(bytes);
    while (QFile::encodeName(left).size() > bytes)
        left.chop(1);
    return left;
}

std::atomic<quint64> g_nextNumber{1};

QString hostName() {
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : leftBytes(name, kHostShown);
}

QString stagedName(const QString& finalName, quint64 number) {
    const QString extension = leftBytes(QFileInfo(finalName).suffix(), kExtensionShown);
    return QStringLiteral(".%1.orvelle-%2-%3-%4.tmp%5")
        .arg(leftBytes(finalName, kNameShown), hostName())
        .arg(QCoreApplication::applicationPid())
        .arg(number)
        .arg(extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

bool processIsGone(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

StagedFile::StagedFile(QString finalPath) : m_finalPath(std::move(finalPath)) {
    const QFileInfo target(m_finalPath);
    const QDir folder = target.absoluteDir();
    for (;;) {
        const QString candidate = folder.filePath(stagedName(target.fileName(), g_nextNumber++));
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_path = candidate;
            return;
        }
        // A name taken by a file of an earlier run with a reused process id: the next one.
        if (!QFileInfo::exists(candidate)) {
            m_error = file.errorString();
            return;
        }
    }
}

StagedFile::~StagedFile() {
    discard();
}

bool StagedFile::commit() {
    if (m_path.isEmpty())
        return false;
    // rename(2) replaces the final name in one step: a reader sees the old file or the new.
    if (std::rename(QFile::encodeName(m_path).constData(),
                    QFile::encodeName(m_finalPath).constData()) == 0) {
        m_path.clear();
        return true;
    }
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    discard();
    return false;
}

void StagedFile::discard() {
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
    m_path.clear();
}

void RemoveAbandonedStagedFiles(const QString& folder,
                                const std::function<bool(const QString&)>& keep) {
    static const QRegularExpression staged(
        QStringLiteral("^\\..*\\.orvelle-(.+)-(\\d+)-\\d+\\.tmp(\\.[^.]*)?$"));
    const QString host = hostName();
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*.orvelle-*.tmp*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = staged.match(name);
        const QString path = dir.filePath(name);
        if (match.hasMatch() && match.captured(1) == host &&
            processIsGone(match.captured(2).toLongLong()) && !keep(path))
            QFile::remove(path);
    }
}

} // namespace orvelle
