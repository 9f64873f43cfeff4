#pragma once

#include <QCursor>
#include <QTreeView>

#include <functional>
#include <optional>

class QMenu;

namespace orvelle {

class ListEditHistory;
class VideoList;

// The list of queued videos: a column of full paths, elided in the middle so the file name
// stays readable, that fills the view until the user widens it past the list's edge, and
// beside it what a run did with each entry. Double-click or Delete removes the selected
// entries and Return makes the current entry the preview's. Pressing and dragging over rows
// selects them; dragging a selected entry moves it by exchanging places with the entry under
// the pointer, during a run too. Removing is refused while the window is busy. Removing,
// clearing and moving can be undone (Ctrl+Z). The context menu removes, moves, opens an
// entry's folder and shows what the encoder said of it. What a file manager drops is handed
// on as dropped, for the window to queue.
class VideoListView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kColumnTwips = 7000;

    VideoListView(VideoList& list, std::function<bool()> isBusy, const QString& programFolder,
                  QWidget* parent = nullptr);

    void RemoveSelected();
    void Clear();
    // Moves the selected entries one place up (step -1) or down (step 1).
    void moveSelected(int step);
    // Test seam: the edits that can be undone.
    ListEditHistory& history() { return *m_history; }
    // The current entry when it is selected, else the first selected, else the first entry;
    // nothing for an empty list.
    std::optional<QString> subjectEntry() const;
    // Test seam: whether a drag of the list's rows is under way.
    bool isDragging() const { return m_dragging; }

Q_SIGNALS:
    // Local files and folders dropped on the list, in the order of the drop.
    void pathsDropped(const QStringList& paths);
    // The context menu asks for an entry's folder to be opened, or its encoder's messages.
    void folderWanted(const QString& folder);
    void encoderMessagesWanted(quint64 key);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    QList<int> selectedRowList() const;
    void scrollNearEdges(int row, int y);
    // The path column fills what the status column leaves, until the user widens either.
    void fitColumns();

    VideoList& m_list;
    std::function<bool()> m_isBusy;
    ListEditHistory* m_history = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_moveUpAction = nullptr;
    QAction* m_moveDownAction = nullptr;
    QAction* m_openFolderAction = nullptr;
    QAction* m_encoderMessagesAction = nullptr;
    // The entry the context menu was opened on.
    std::optional<quint64> m_menuKey;
    QCursor m_dragCursor;
    bool m_dragging = false;
    std::optional<quint64> m_dragKey;
    bool m_headerPressed = false;
    bool m_columnsSetByUser = false;
};

} // namespace orvelle
