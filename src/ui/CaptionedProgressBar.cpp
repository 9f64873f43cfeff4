#include "ui/CaptionedProgressBar.h"

namespace orvelle {

CaptionedProgressBar::CaptionedProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setCaption(QStringLiteral("Progress Bar"));
}

void CaptionedProgressBar::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

} // namespace orvelle
