#pragma once

#include "filelist/QueueStore.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace orvelle {

class VideoList;

// Keeps the queue in its file as it changes, so a crash, a kill or a power cut loses at most
// the last moment. Changes are gathered and written together, once per `delay` at most, and
// only when something worth keeping changed: an encoder's progress alone writes nothing.
// The list is copied at once (its texts are shared, not duplicated) and written on a worker
// thread, so a long list does not hold up the window; one write at a time.
class QueueKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{500};

    QueueKeeper(VideoList& list, QString file, std::chrono::milliseconds delay = kDelay,
                QObject* parent = nullptr);
    // Writes what is still pending.
    ~QueueKeeper() override;

    // Fills the list from the file as the last start left it; nothing when there was no
    // queue to take up. A file that cannot be read as a queue is renamed with the date and
    // kept, so the next change does not write over the list it may still hold.
    std::optional<QList<QueuedEntry>> restore();
    // Where a damaged queue file was put by `restore`; empty when none was.
    QString setAside() const { return m_setAside; }
    // Writes now if anything is pending, after a write under way has ended.
    void flush();

private:
    void changed();
    void writeInBackground();
    void written();

    VideoList& m_list;
    QString m_file;
    QString m_setAside;
    QTimer m_timer;
    bool m_pending = false;
    QFutureWatcher<bool> m_writing;
};

} // namespace orvelle
