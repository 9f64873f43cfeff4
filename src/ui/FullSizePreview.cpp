/*
 * Shows one image at device-pixel scale in a scroll area turned into a top-level window.
 * showPicture stores the image and rebuilds the label's pixmap, and a screen change rebuilds it at
 * the new ratio. fitToPicture sizes and places the window, and showPlace scrolls to a named edge.
 */
#include "ui/FullSizePreview.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace orvelle {

// The label has no parent here; setWidget hands it to the scroll area.
FullSizePreview::FullSizePreview(QWidget* parent) : QScrollArea(parent), m_view(new QLabel) {
    setObjectName(QStringLiteral("FullSizePreview"));
    setWindowFlag(Qt::Window);
    setAccessibleName(QStringLiteral("Preview at full size"));
    m_view->setObjectName(QStringLiteral("FullSizePicture"));
    m_view->setAlignment(Qt::AlignCenter);
    setWidget(m_view);
    setAlignment(Qt::AlignCenter);
}

void FullSizePreview::showPicture(const QImage& picture, const QString& title) {
    m_picture = picture;
    setWindowTitle(title);
    place();
}

bool FullSizePreview::event(QEvent* event) {
    // Another screen may have another scale: a picture pixel stays a screen pixel.
    if (event->type() == QEvent::ScreenChangeInternal)
        place();
    return QScrollArea::event(event);
}

void FullSizePreview::place() {
    if (m_picture.isNull()) {
        m_view->setPixmap({});
        m_view->setText(QStringLiteral("No preview yet."));
    } else {
        QPixmap pixels = QPixmap::fromImage(m_picture);
        // The pixmap takes the widget's ratio so each image pixel covers one device pixel: at
        // ratio 2 a 1920×1080 frame lays out as 960×540.
        pixels.setDevicePixelRatio(devicePixelRatioF());
        m_view->setPixmap(pixels);
    }
    // Sizes the label to the pixmap or text, which sets how far the area scrolls.
    m_view->adjustSize();
}

void FullSizePreview::fitToPicture(const QWidget* over) {
    const QScreen* shownOn = over ? over->screen() : screen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    // Picture plus the frame on both sides, capped at nine tenths of the free screen: 1920×1080 on
    // a 1600×900 area gives 1440×810.
    resize((m_view->size() + QSize(2 * frameWidth(), 2 * frameWidth()))
               .boundedTo(available.size() * 9 / 10));
    QRect placed(QPoint(), size());
    placed.moveCenter(over ? over->frameGeometry().center() : available.center());
    // std::clamp needs its bounds in order; the max keeps them so, pinning a window wider than the
    // area to its left edge.
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               std::max(available.left(), available.right() + 1 - width())));
    placed.moveTop(std::clamp(placed.top(), available.top(),
                              std::max(available.top(), available.bottom() + 1 - height())));
    move(placed.topLeft());
}

void FullSizePreview::showPlace(const QString& position) {
    // The place's share across and down the picture: its edge or its middle.
    const QString place = position.toLower();
    // "Lower-right" gives across 1 and down 1, so both bars go to their maximum; a place naming
    // neither side nor height stays at 0.5, the middle; left is tested before right.
    const double across = place.contains(QStringLiteral("left"))    ? 0
                          : place.contains(QStringLiteral("right")) ? 1
                                                                    : 0.5;
    const double down =
        place.contains(QStringLiteral("upper")) || place.contains(QStringLiteral("top"))      ? 0
        : place.contains(QStringLiteral("lower")) || place.contains(QStringLiteral("bottom")) ? 1
                                                                                              : 0.5;
    horizontalScrollBar()->setValue(int(horizontalScrollBar()->maximum() * across));
    verticalScrollBar()->setValue(int(verticalScrollBar()->maximum() * down));
}

void FullSizePreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

} // namespace orvelle
