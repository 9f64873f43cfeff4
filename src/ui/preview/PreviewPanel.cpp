/*
 * Wraps a StampPreview with a full-size window, which the button or a double-click on the preview
 * opens. The preview follows the subject video whenever the list's rows are inserted, removed,
 * moved or reset, or the selection changes; it does not follow changes to an entry's data. The
 * full-size window is made on first use as a child of the main window and reused after that. Each
 * time the preview is shown anew, an open full-size window takes the new picture.
 */
#include "ui/preview/PreviewPanel.h"

#include "filelist/VideoList.h"
#include "ui/Controls.h"
#include "ui/FullSizePreview.h"

#include <QEvent>
#include <QItemSelectionModel>

namespace orvelle {

PreviewPanel::PreviewPanel(StampPreview::ReadOptions options, StampPreview::ReadSubject subject,
                           VideoList& list, QItemSelectionModel& selection, const QString& title,
                           QWidget& window)
    : m_title(title), m_window(window), m_readOptions(options),
      m_preview(new StampPreview(std::move(options), std::move(subject))),
      m_fullSizeButton(button("FullSizeButton", QStringLiteral("View at Full Si&ze"))) {
    describe({{m_fullSizeButton, "View at Full Size",
               "Shows the preview at the video's own size in a window of its own (or "
               "double-click the preview)"}});
    connect(m_fullSizeButton, &QPushButton::clicked, this, &PreviewPanel::showFullSize);
    m_preview->installEventFilter(this);
    // Only an open window is refreshed; a hidden or not yet made one gets the picture when
    // showFullSize runs.
    connect(m_preview, &StampPreview::shown, this, [this] {
        if (m_fullSize && m_fullSize->isVisible())
            refreshFullSize();
    });
    // Of the list, only the video to draw on matters: not what a run says about each entry.
    StampPreview* preview = m_preview;
    // The preview is the context of these connections, so they end when the preview is destroyed.
    const auto followSubject = [preview] { preview->followSubject(); };
    for (auto signal : {&VideoList::rowsInserted, &VideoList::rowsRemoved})
        connect(&list, signal, preview, followSubject);
    connect(&list, &VideoList::rowsMoved, preview, followSubject);
    connect(&list, &VideoList::modelReset, preview, followSubject);
    connect(&selection, &QItemSelectionModel::selectionChanged, preview, followSubject);
}

void PreviewPanel::refresh() {
    m_preview->refresh();
}

bool PreviewPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_preview || event->type() != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    showFullSize();
    // Returning true consumes the double-click, so the preview does not handle it as well.
    return true;
}

void PreviewPanel::showFullSize() {
    if (!m_fullSize)
        m_fullSize = new FullSizePreview(&m_window);
    refreshFullSize();
    // Fitting happens only while the window is hidden, so an open window keeps its size.
    if (!m_fullSize->isVisible())
        m_fullSize->fitToPicture(&m_window);
    m_fullSize->show();
    // The options are read anew on every call, so the place shown is the current position choice.
    m_fullSize->showPlace(m_readOptions().Position);
    m_fullSize->raise();
    m_fullSize->activateWindow();
}

void PreviewPanel::refreshFullSize() {
    const QImage& picture = m_preview->picture();
    // For example, title "Stamper" and a 1920 by 1080 picture give "Stamper — 1920 x 1080", with
    // U+2014 as the dash.
    m_fullSize->showPicture(picture, QStringLiteral("%1 %2 %3 x %4")
                                         .arg(m_title, QChar(0x2014))
                                         .arg(picture.width())
                                         .arg(picture.height()));
}

} // namespace orvelle
