#pragma once

#include "ui/StampPreview.h"

#include <QObject>

class QItemSelectionModel;
class QPushButton;

namespace orvelle {

class FullSizePreview;
class VideoList;

// The stamp preview on the chosen video, and its view at the video's own pixels in a window
// of its own (the button, or a double-click on the preview).
class PreviewPanel : public QObject {
    Q_OBJECT
public:
    PreviewPanel(StampPreview::ReadOptions options, StampPreview::ReadSubject subject,
                 VideoList& list, QItemSelectionModel& selection, const QString& title,
                 QWidget& window);

    StampPreview* preview() const { return m_preview; }
    QPushButton* fullSizeButton() const { return m_fullSizeButton; }

    // A choice changed: the picture follows.
    void refresh();
    void showFullSize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshFullSize();

    const QString& m_title;
    QWidget& m_window;
    // Where the stamp goes, for the full-size window to show that place.
    StampPreview::ReadOptions m_readOptions;
    StampPreview* m_preview = nullptr;
    QPushButton* m_fullSizeButton = nullptr;
    FullSizePreview* m_fullSize = nullptr;
};

} // namespace orvelle
