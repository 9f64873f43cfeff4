/*
 * Shows the video list in a tree view and turns mouse, key, drop and menu gestures into edits of
 * it. Removals and moves go through ListEditHistory, so they can be undone; m_isBusy blocks
 * removals while a run holds the list. A press on a selected row starts a drag that swaps rows as
 * the mouse passes over them, bracketed by beginReorder and endReorder. Entries are tracked by key
 * rather than row, since rows shift as the list changes. The columns fit the view on each resize
 * until the user drags a header divider.
 */
#include "ui/VideoListView.h"

#include "filelist/StatusText.h"
#include "filelist/VideoList.h"
#include "platform/DataFiles.h"
#include "ui/ListEditHistory.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace orvelle {

namespace {

QCursor dragCursorIn(const QString& programFolder) {
    // Reads drag.ico from the program's data folder; a missing or unreadable image falls back to
    // the closed-hand cursor.
    const QPixmap image(dataFilePath(programFolder, QStringLiteral("drag.ico")));
    return image.isNull() ? QCursor(Qt::ClosedHandCursor) : QCursor(image);
}

// The status column is as wide as the widest status, so none is ever cut; the longer story
// (where a result went, why a file failed, the time a file still takes) is in its tooltip.
QString widestStatus(const QFontMetrics& metrics) {
    QString widest;
    // Every status is measured with the same second argument; the strict comparison keeps the
    // first of equally wide texts.
    for (const FileStatus status :
         {FileStatus::Waiting, FileStatus::Stamping, FileStatus::Stamped, FileStatus::Failed,
          FileStatus::Renamed, FileStatus::Skipped, FileStatus::Stopped}) {
        const QString text = fileStatusText(status, 1.0);
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    return widest;
}

// The local paths a drag carries, or none when it carries anything else.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    // No data or no URLs gives an empty list, which the drag handlers treat as a refusal.
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // One non-local URL refuses the whole drop, so a mixed drag adds nothing.
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

VideoListView::VideoListView(VideoList& list, std::function<bool()> isBusy,
                             const QString& programFolder, QWidget* parent)
    : QTreeView(parent), m_list(list), m_isBusy(std::move(isBusy)),
      m_dragCursor(dragCursorIn(programFolder)) {
    setAcceptDrops(true);
    setModel(&list);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTextElideMode(Qt::ElideMiddle);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // Twips to pixels at 1440 twips per inch: at 96 dots per inch, 1440 twips become 96 pixels.
    header()->resizeSection(VideoList::PathColumn, kColumnTwips * logicalDpiX() / 1440);
    // Watching presses on the header lets sectionResized tell a user's drag from fitColumns's own
    // resizing, which happens with no press held.
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (m_headerPressed)
            m_columnsSetByUser = true;
    });
    setToolTip(
        QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line "
                       "to right and out of window to reveal full names."));
    // Parented to the view, which deletes it.
    m_history = new ListEditHistory(list, this);
    buildMenu();
}

void VideoListView::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ListMenu"));
    // Creates each menu action with an object name so it can be found by name.
    const auto add = [this](const char* name, const QString& text, auto handler) {
        auto* action = m_menu->addAction(text, this, handler);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_removeAction = add("RemoveAction", QStringLiteral("&Remove"), [this] { RemoveSelected(); });
    // Shown as the key that does the same; the list handles the key itself.
    m_removeAction->setShortcut(QKeySequence::Delete);
    // The widget context keeps the action's Delete from firing elsewhere in the window;
    // keyPressEvent handles the key in the list.
    m_removeAction->setShortcutContext(Qt::WidgetShortcut);
    m_moveUpAction = add("MoveUpAction", QStringLiteral("Move &Up"), [this] { moveSelected(-1); });
    m_moveDownAction =
        add("MoveDownAction", QStringLiteral("Move &Down"), [this] { moveSelected(1); });
    m_menu->addSeparator();
    m_openFolderAction = add("OpenFolderAction", QStringLiteral("Open Containing &Folder"), [this] {
        // The row is looked up again by the key saved at menu time, since the list may have
        // changed while the menu was open; a gone entry gives -1 and nothing happens.
        if (const int row = m_menuKey ? m_list.rowOf(*m_menuKey) : -1; row >= 0)
            Q_EMIT folderWanted(QFileInfo(m_list.pathAt(row)).absolutePath());
    });
    m_encoderMessagesAction =
        add("EncoderMessagesAction", QStringLiteral("Show &Encoder Messages"), [this] {
            // As above, a key whose entry has left the list emits nothing.
            if (m_menuKey && m_list.rowOf(*m_menuKey) >= 0)
                Q_EMIT encoderMessagesWanted(*m_menuKey);
        });
    m_menu->addSeparator();
    // Ctrl+Z undoes the last edit of the list wherever the focus is in the window, unless the
    // focused control undoes its own typing.
    QAction* undo = m_history->createUndoAction(this);
    undo->setObjectName(QStringLiteral("UndoAction"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    // Added to the view as well, so the window-wide shortcut works while the menu is closed.
    addAction(undo);
    m_menu->addAction(undo);
}

QList<int> VideoListView::selectedRowList() const {
    // Selection ranges can touch or overlap; sorting and removing duplicates gives each row once,
    // in ascending order.
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void VideoListView::RemoveSelected() {
    // Does nothing while busy or when the list is empty; "Remove" names the edit in the undo
    // history.
    if (m_isBusy() || m_list.count() == 0)
        return;
    m_history->remove(selectedRowList(), QStringLiteral("Remove"));
}

void VideoListView::Clear() {
    if (m_isBusy() || m_list.count() == 0)
        return;
    // Every row, 0 to count-1, removed as one undoable edit.
    QList<int> rows(m_list.count());
    std::iota(rows.begin(), rows.end(), 0);
    m_history->remove(rows, QStringLiteral("Clear List"));
}

void VideoListView::moveSelected(int step) {
    const QList<int> rows = selectedRowList();
    // Keys are taken before the move, because rows change under it and keys do not.
    QList<quint64> keys;
    for (int row : rows)
        keys.append(m_list.keyAt(row));
    const bool hasCurrent = currentIndex().isValid();
    // The 0 is never read: hasCurrent guards each use.
    const quint64 current = hasCurrent ? m_list.keyAt(currentIndex().row()) : 0;
    m_history->moveRows(rows, step);
    // The moved entries stay selected where they went.
    QItemSelection moved;
    for (int row : m_list.rowsOf(keys))
        if (row >= 0)
            moved.select(m_list.index(row, 0), m_list.index(row, VideoList::ColumnCount - 1));
    // The current index is set with NoUpdate before the selection, so moving it does not change
    // what is selected.
    if (const int row = hasCurrent ? m_list.rowOf(current) : -1; row >= 0)
        selectionModel()->setCurrentIndex(m_list.index(row), QItemSelectionModel::NoUpdate);
    selectionModel()->select(moved, QItemSelectionModel::ClearAndSelect);
    // Scrolls to the first moved entry when moving up and the last when moving down, keeping the
    // leading edge in view.
    if (!keys.isEmpty())
        scrollTo(m_list.index(m_list.rowOf(step < 0 ? keys.first() : keys.last())));
}

void VideoListView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard belongs to the current entry rather than the spot under the
    // mouse.
    const QModelIndex at =
        event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    // As in a file manager, the menu of an entry outside the selection is for that entry.
    if (at.isValid() && !selectionModel()->isRowSelected(at.row()))
        setCurrentIndex(m_list.index(at.row()));
    // A key is kept, not a row, so the menu's actions find the entry even if rows shift.
    m_menuKey = at.isValid() ? std::optional(m_list.keyAt(at.row())) : std::nullopt;
    const bool selected = selectionModel()->hasSelection();
    // Removal is refused while busy; moving is offered regardless.
    m_removeAction->setEnabled(selected && !m_isBusy());
    m_moveUpAction->setEnabled(selected);
    m_moveDownAction->setEnabled(selected);
    m_openFolderAction->setEnabled(m_menuKey.has_value());
    m_encoderMessagesAction->setEnabled(m_menuKey.has_value());
    m_menu->popup(event->globalPos());
}

std::optional<QString> VideoListView::subjectEntry() const {
    // With an empty list there is nothing to draw on.
    if (m_list.count() == 0)
        return std::nullopt;
    const QModelIndex current = currentIndex();
    // The current entry wins when it is selected; otherwise the first selected row, and with no
    // selection row 0.
    if (current.isValid() && selectionModel()->isRowSelected(current.row()))
        return m_list.pathAt(current.row());
    const QModelIndexList selected = selectionModel()->selectedRows();
    return m_list.pathAt(selected.isEmpty() ? 0 : selected.first().row());
}

void VideoListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        RemoveSelected();
        return;
    }
    // Return makes the current entry the one the stamp preview draws on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        // Selects only the current row, which makes it the subject.
        selectionModel()->select(currentIndex(),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void VideoListView::mouseDoubleClickEvent(QMouseEvent*) {
    // Any double-click removes the selection; the event is not passed on to the base view.
    RemoveSelected();
}

void VideoListView::mousePressEvent(QMouseEvent* event) {
    // Decided before the base handler runs, since the press may change the selection.
    const QModelIndex clicked = indexAt(event->position().toPoint());
    // As in a file manager: a press on a selected entry starts moving it; a press elsewhere
    // selects, and dragging on from there selects the rows passed over.
    const bool onSelection = clicked.isValid() && event->button() == Qt::LeftButton &&
                             event->modifiers() == Qt::NoModifier &&
                             selectionModel()->isRowSelected(clicked.row());
    QTreeView::mousePressEvent(event);
    if (!onSelection)
        return;
    m_dragging = true;
    viewport()->setCursor(m_dragCursor);
    m_dragKey = m_list.keyAt(clicked.row());
    // Opens the reorder that mouseReleaseEvent closes with endReorder.
    m_history->beginReorder();
}

void VideoListView::mouseMoveEvent(QMouseEvent* event) {
    // Puts back the arrow on the whole window unless a run is busy.
    if (!m_isBusy())
        window()->setCursor(Qt::ArrowCursor);
    if (!m_dragging) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    const QModelIndex hover = indexAt(position);
    // Looked up by key on each move, because every swap moves the dragged row.
    const int dragRow = m_dragKey ? m_list.rowOf(*m_dragKey) : -1;
    if (!hover.isValid() || dragRow < 0)
        return;
    const int hoverRow = hover.row();
    // Hovering the dragged entry, or any entry with the same path, changes nothing.
    if (m_list.pathAt(hoverRow) == m_list.pathAt(dragRow))
        return;
    // The dragged entry takes its key and state along: a run still stamps the file it queued.
    m_list.exchangeRows(dragRow, hoverRow);
    // The current index follows the dragged entry to its new row.
    setCurrentIndex(m_list.index(hoverRow));
    scrollNearEdges(hoverRow, position.y());
}

void VideoListView::scrollNearEdges(int row, int y) {
    // Near the list's own top or bottom edge, bring the next entry in that direction into view.
    const int margin = qMax(1, sizeHintForRow(0));
    if (y < margin && row - 1 >= 0)
        scrollTo(m_list.index(row - 1));
    else if (y >= viewport()->height() - margin && row + 1 < m_list.count())
        scrollTo(m_list.index(row + 1));
}

void VideoListView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a drag that began opens a reorder to close; the cursor is reset in any case.
    if (m_dragging)
        m_history->endReorder();
    m_dragging = false;
    viewport()->setCursor(Qt::ArrowCursor);
    QTreeView::mouseReleaseEvent(event);
}

void VideoListView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying local paths alone are accepted.
    if (droppedPaths(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void VideoListView::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedPaths(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void VideoListView::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The view adds nothing itself; whoever listens to pathsDropped takes the paths.
    Q_EMIT pathsDropped(paths);
}

void VideoListView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    if (!hasFocus())
        return;
    // The list shows that it has the focus even while it holds no entry to mark.
    QPainter painter(viewport());
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Drawn after the base painting, over the whole viewport, so the frame shows even in an empty
    // list.
    focus.rect = viewport()->rect();
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void VideoListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // Each resize refits the columns unless the user has set them.
    fitColumns();
}

bool VideoListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header()->viewport()) {
        // The flag is true only while a mouse button is held on the header.
        if (event->type() == QEvent::MouseButtonPress)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QTreeView::eventFilter(watched, event);
}

void VideoListView::fitColumns() {
    // Nothing here resets the flag, so once the user drags a column divider the columns stay as
    // they set them.
    if (m_columnsSetByUser)
        return;
    const int width = viewport()->width();
    // The status column takes the widest status text plus four focus-frame margins.
    const int status = fontMetrics().horizontalAdvance(widestStatus(fontMetrics())) +
                       4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
    header()->resizeSection(VideoList::StatusColumn, status);
    // The path column gets the rest, never less than the header's minimum: a 600-pixel viewport
    // with a 90-pixel status column leaves 510.
    header()->resizeSection(VideoList::PathColumn,
                            std::max(header()->minimumSectionSize(), width - status));
}

} // namespace orvelle
