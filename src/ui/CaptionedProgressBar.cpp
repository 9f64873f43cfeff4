/*
 * Sets the bar to a 0 to 100 range with the caption "Progress Bar". The bar paints the window's
 * own text, unformatted.
 */
#include "ui/CaptionedProgressBar.h"

namespace orvelle {

CaptionedProgressBar::CaptionedProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setCaption(QStringLiteral("Progress Bar"));
}

void CaptionedProgressBar::setShownText(const QString& text) {
    m_shown = text;
    // update() repaints the bar, which then reads the overridden text() again.
    update();
}

} // namespace orvelle
