#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>

namespace orvelle {

class VideoList;

// Fills the video list from folder trees without holding up the window: a tree is walked on
// a worker thread and its files reach the list in batches, in scan order. Requests are served
// one after another in the order they were made, a single file in its turn, so a drop of a
// folder and a file lists the folder's files first. The walk gathers at most one batch ahead
// of the list, so a huge tree never floods the window with waiting paths.
class FolderScanner : public QObject {
    Q_OBJECT
public:
    enum class Filter { AsAsked, VideosOnly };
    enum class Pointer { Normal, Busy };

    explicit FolderScanner(VideoList& list, QObject* parent = nullptr);
    // Stops the walk under way and waits for its thread, which then ends within a few
    // thousand directory entries.
    ~FolderScanner() override;

    // Every file of the tree below `folder` whose name matches "*." + extension ("*": every
    // file); with `VideosOnly`, only those with a video file's extension.
    void queueFolder(const QString& folder, const QString& extension,
                     Filter filter = Filter::AsAsked, Pointer pointer = Pointer::Normal);
    // Added as given: at once when nothing waits, else after what was asked before it.
    void queueFile(const QString& path);
    // Ends the walk under way at its next folder and forgets every request still waiting.
    void stop();
    bool isScanning() const { return m_walk != nullptr; }

Q_SIGNALS:
    // True while a request that asked for the busy pointer waits or is being served.
    void busyChanged(bool busy);
    // The walk of `folder` went to its end and found this many files for the list (those
    // already in it too).
    void folderWalked(const QString& folder, int found);

private:
    struct Request {
        QString path;
        QString extension; // empty for a single file
        Filter filter = Filter::AsAsked;
        Pointer pointer = Pointer::Normal;
    };
    struct Walk;

    void serveNext();
    void startWalk();
    void takeBatch(const std::shared_ptr<Walk>& walk, const QStringList& paths);
    void walkEnded(const std::shared_ptr<Walk>& walk);
    void release(const Request& request);

    VideoList& m_list;
    QList<Request> m_waiting;
    std::shared_ptr<Walk> m_walk;
    Request m_current;
    int m_foundInWalk = 0;
    int m_busyRequests = 0;
    // One thread: a stopped walk ends before the next begins.
    QThreadPool m_thread;
};

} // namespace orvelle
