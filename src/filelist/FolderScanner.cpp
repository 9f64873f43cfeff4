/*
 * FolderScanner serves queued requests one at a time on its owner's thread. A single file goes
 * straight into the list, while a folder is walked on a one-thread pool. The walking thread
 * filters each batch and hands it back through a queued call. A semaphore with one slot keeps at
 * most one batch in flight until takeBatch gives the slot back. Each walk's shared Walk object
 * identifies it, so calls arriving from a stopped walk are ignored. Busy requests are counted so
 * that busyChanged fires only on the first and the last.
 */
#include "filelist/FolderScanner.h"

#include "filelist/FolderScan.h"
#include "filelist/VideoExtensions.h"
#include "filelist/VideoList.h"

#include <QSemaphore>

#include <atomic>
#include <utility>

namespace orvelle {

// What the window's thread and the walking thread share for one walk.
struct FolderScanner::Walk {
    std::atomic<bool> stopped{false};
    // Room for the one batch on its way to the list; the list gives it back as it takes it.
    QSemaphore room{1};
};

FolderScanner::FolderScanner(VideoList& list, QObject* parent) : QObject(parent), m_list(list) {
    // With one thread, a walk started after a stop queues until the stopped walk returns.
    m_thread.setMaxThreadCount(1);
}

FolderScanner::~FolderScanner() {
    stop();
    m_thread.waitForDone();
}

void FolderScanner::queueFolder(const QString& folder, const QString& extension, Filter filter,
                                Pointer pointer) {
    // The count rising from zero is what signals busy.
    if (pointer == Pointer::Busy && m_busyRequests++ == 0)
        Q_EMIT busyChanged(true);
    m_waiting.append({folder, extension, filter, pointer});
    if (!isScanning())
        serveNext();
}

void FolderScanner::queueFile(const QString& path) {
    // An empty extension marks a single file for serveNext.
    m_waiting.append({path, {}, Filter::AsAsked, Pointer::Normal});
    if (!isScanning())
        serveNext();
}

void FolderScanner::stop() {
    if (m_walk) {
        m_walk->stopped = true;
        // This wakes a worker blocked in acquire, so it sees `stopped` and drops its batch.
        m_walk->room.release();
        m_walk.reset();
        release(m_current);
    }
    const QList<Request> waiting = std::exchange(m_waiting, {});
    for (const Request& request : waiting)
        release(request);
}

void FolderScanner::serveNext() {
    // Listing a file can bring a new request, which may already have started the next walk.
    while (!m_walk && !m_waiting.isEmpty()) {
        m_current = m_waiting.takeFirst();
        if (!m_current.extension.isEmpty()) {
            startWalk();
            return;
        }
        m_list.AddEntry(m_current.path);
    }
}

void FolderScanner::startWalk() {
    auto walk = std::make_shared<Walk>();
    m_walk = walk;
    m_foundInWalk = 0;
    const bool videosOnly = m_current.filter == Filter::VideosOnly;
    m_thread.start([this, walk, folder = m_current.path, extension = m_current.extension,
                    videosOnly] {
        ScanFolderForFiles(
            folder, extension,
            [&](QStringList batch) {
                if (videosOnly)
                    batch.removeIf([](const QString& path) { return !hasVideoExtension(path); });
                if (batch.isEmpty())
                    return;
                // Blocks until the list has taken the previous batch.
                walk->room.acquire();
                if (walk->stopped)
                    return;
                QMetaObject::invokeMethod(
                    this, [this, walk, batch] { takeBatch(walk, batch); }, Qt::QueuedConnection);
            },
            [&] { return !walk->stopped; });
        QMetaObject::invokeMethod(
            this, [this, walk] { walkEnded(walk); }, Qt::QueuedConnection);
    });
}

void FolderScanner::takeBatch(const std::shared_ptr<Walk>& walk, const QStringList& paths) {
    // Batches from a stopped or earlier walk are dropped.
    if (walk != m_walk)
        return;
    m_foundInWalk += int(paths.size());
    m_list.AddEntries(paths);
    walk->room.release();
}

void FolderScanner::walkEnded(const std::shared_ptr<Walk>& walk) {
    if (walk != m_walk)
        return;
    m_walk.reset();
    const Request walked = m_current;
    // The count is of paths left after the video filter.
    Q_EMIT folderWalked(walked.path, m_foundInWalk);
    release(walked);
    serveNext();
}

void FolderScanner::release(const Request& request) {
    if (request.pointer == Pointer::Busy && --m_busyRequests == 0)
        Q_EMIT busyChanged(false);
}

} // namespace orvelle
