#pragma once

#include <QTimer>
#include <QWidget>

namespace orvelle {

class ElidedLabel;

class VideoList;

// The line under the list: on the left how many files it holds and how many of them are
// stamped and failed, kept up to date as the list changes; on the right what the list last
// had to say ("Restored 412 files from the last run; 37 stamped", files not added twice).
class ListStatusLine : public QWidget {
    Q_OBJECT
public:
    explicit ListStatusLine(VideoList& list, QWidget* parent = nullptr);

    void say(const QString& text);

private:
    void showCounts();
    void duplicatesSkipped(int skipped);

    VideoList& m_list;
    ElidedLabel* m_counts = nullptr;
    ElidedLabel* m_notice = nullptr;
    // A burst of changes is counted once, when it is over.
    QTimer m_recount;
    // Files skipped by one filling of the list, which may come in several batches.
    int m_skipped = 0;
    QTimer m_skippedBurst;
};

} // namespace orvelle
