#include "filelist/QueueKeeper.h"

#include "filelist/VideoList.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace orvelle {

QueueKeeper::QueueKeeper(VideoList& list, QString file, std::chrono::milliseconds delay,
                         QObject* parent)
    : QObject(parent), m_list(list), m_file(std::move(file)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, &QueueKeeper::writeInBackground);
    connect(&m_writing, &QFutureWatcher<bool>::finished, this, &QueueKeeper::written);
    for (auto signal : {&VideoList::rowsInserted, &VideoList::rowsRemoved})
        connect(&m_list, signal, this, &QueueKeeper::changed);
    connect(&m_list, &VideoList::rowsMoved, this, &QueueKeeper::changed);
    connect(&m_list, &VideoList::modelReset, this, &QueueKeeper::changed);
    connect(&m_list, &VideoList::layoutChanged, this, &QueueKeeper::changed);
    connect(&m_list, &VideoList::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (!VideoList::onlyProgress(roles))
                    changed();
            });
}

QueueKeeper::~QueueKeeper() {
    flush();
}

std::optional<QList<QueuedEntry>> QueueKeeper::restore() {
    std::optional<QList<QueuedEntry>> saved = readQueue(m_file);
    if (!saved) {
        if (QFileInfo(m_file).isFile()) {
            const QString aside =
                m_file + QStringLiteral(".damaged-") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
            if (QFile::rename(m_file, aside))
                m_setAside = aside;
        }
        return std::nullopt;
    }
    *saved = queueAfterRestart(std::move(*saved));
    m_list.restore(*saved);
    return saved;
}

void QueueKeeper::changed() {
    m_pending = true;
    // Not restarted by later changes: a long run of them is still written every `delay`.
    // While a write is under way, the next one is timed from its end.
    if (!m_timer.isActive() && !m_writing.isRunning())
        m_timer.start();
}

void QueueKeeper::writeInBackground() {
    if (!m_pending || m_writing.isRunning())
        return;
    m_pending = false;
    // A queue that cannot be written is not worth stopping for: the list itself stays as it
    // is, and the next change tries again.
    m_writing.setFuture(QtConcurrent::run(writeQueue, m_file, m_list.entries()));
}

void QueueKeeper::written() {
    if (m_pending)
        m_timer.start();
}

void QueueKeeper::flush() {
    m_timer.stop();
    m_writing.waitForFinished();
    if (!m_pending)
        return;
    m_pending = false;
    writeQueue(m_file, m_list.entries());
}

} // namespace orvelle
