#include "ui/VideoListView.h"

#include "filelist/VideoList.h"
#include "platform/DataFiles.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>

#include <algorithm>

namespace orvelle {

namespace {

QCursor dragCursorIn(const QString& programFolder) {
    const QPixmap image(dataFilePath(programFolder, QStringLiteral("drag.ico")));
    return image.isNull() ? QCursor(Qt::ClosedHandCursor) : QCursor(image);
}

// The status column is as wide as a typical status of a file at work, but takes at most two
// fifths of a narrow list; longer ones are elided and shown whole in their tooltip.
const QString kWidestStatus = QStringLiteral("stamping 100% \u00b7 about 59 min left");

// The local paths a drag carries, or none when it carries anything else.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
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
    header()->resizeSection(VideoList::PathColumn, kColumnTwips * logicalDpiX() / 1440);
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (m_headerPressed)
            m_columnsSetByUser = true;
    });
    setToolTip(
        QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line "
                       "to right and out of window to reveal full names."));
}

void VideoListView::RemoveSelected() {
    if (m_isBusy() || m_list.count() == 0)
        return;
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    m_list.removeRowsAt(rows);
}

void VideoListView::Clear() {
    if (!m_isBusy())
        m_list.clear();
}

std::optional<QString> VideoListView::subjectEntry() const {
    const std::optional<int> row = subjectRow();
    if (!row)
        return std::nullopt;
    return m_list.textAt(*row);
}

std::optional<int> VideoListView::subjectRow() const {
    if (m_list.count() == 0)
        return std::nullopt;
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row()))
        return current.row();
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? 0 : selected.first().row();
}

void VideoListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        RemoveSelected();
        return;
    }
    // Return makes the current entry the one the stamp preview draws on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        selectionModel()->select(currentIndex(),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void VideoListView::mouseDoubleClickEvent(QMouseEvent*) {
    RemoveSelected();
}

void VideoListView::mousePressEvent(QMouseEvent* event) {
    m_dragging = true;
    QTreeView::mousePressEvent(event);
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (!clicked.isValid())
        return;
    viewport()->setCursor(m_dragCursor);
    m_dragKey = m_list.keyAt(clicked.row());
}

void VideoListView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_isBusy())
        window()->setCursor(Qt::ArrowCursor);
    if (!m_dragging)
        return;
    const QPoint position = event->position().toPoint();
    const QModelIndex hover = indexAt(position);
    const int dragRow = m_dragKey ? m_list.rowOf(*m_dragKey) : -1;
    if (!hover.isValid() || dragRow < 0)
        return;
    const int hoverRow = hover.row();
    if (m_list.textAt(hoverRow) == m_list.textAt(dragRow))
        return;
    // The dragged entry takes its key and state along: a run still stamps the file it queued.
    m_list.exchangeRows(dragRow, hoverRow);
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
    m_dragging = false;
    viewport()->setCursor(Qt::ArrowCursor);
    QTreeView::mouseReleaseEvent(event);
}

void VideoListView::dragEnterEvent(QDragEnterEvent* event) {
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
    focus.rect = viewport()->rect();
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void VideoListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    fitColumns();
}

bool VideoListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QTreeView::eventFilter(watched, event);
}

void VideoListView::fitColumns() {
    if (m_columnsSetByUser)
        return;
    const int width = viewport()->width();
    const int status =
        std::min(fontMetrics().horizontalAdvance(kWidestStatus) +
                     4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this),
                 width * 2 / 5);
    header()->resizeSection(VideoList::StatusColumn, status);
    header()->resizeSection(VideoList::PathColumn,
                            std::max(header()->minimumSectionSize(), width - status));
}

} // namespace orvelle
