#include "ui/FullSizePreview.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace orvelle {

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
        pixels.setDevicePixelRatio(devicePixelRatioF());
        m_view->setPixmap(pixels);
    }
    m_view->adjustSize();
}

void FullSizePreview::fitToPicture() {
    if (const QScreen* shownOn = screen())
        resize((m_view->size() + QSize(2 * frameWidth(), 2 * frameWidth()))
                   .boundedTo(shownOn->availableGeometry().size() * 9 / 10));
}

} // namespace orvelle
