#pragma once

#include <QCursor>
#include <QTreeView>

#include <functional>
#include <optional>

namespace orvelle {

class VideoList;

// The list of queued videos: one column of full paths that can be widened past the list's
// edge. Double-click or Delete removes the selected entry, and dragging an entry moves it
// by exchanging texts with the entry under the pointer. Removing is refused while the
// window is busy. Files dropped from a file manager are queued as dropped; a dropped folder
// queues every file of its tree.
class VideoListView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kColumnTwips = 7000;

    VideoListView(VideoList& list, std::function<bool()> isBusy, const QString& programFolder,
                  QWidget* parent = nullptr);

    void RemoveSelected();
    void Clear();
    // The entry that is selected, or the first when none is; nothing for an empty list.
    std::optional<QString> subjectEntry() const;
    bool isDragging() const { return m_dragging; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void scrollNearEdges(int row, int y);

    VideoList& m_list;
    std::function<bool()> m_isBusy;
    QCursor m_dragCursor;
    bool m_dragging = false;
    std::optional<quint64> m_dragKey;
};

} // namespace orvelle
