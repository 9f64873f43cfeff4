/*
 * Converts between packed colour values and QColor, and shows one colour as a filled frame.
 */
#include "ui/ColorSwatch.h"

#include <QPalette>

namespace orvelle {

QColor toQColor(ColorValue value) {
    // The low byte is red, the next green and the third blue, so 255 gives pure red.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ColorValue toColorValue(const QColor& color) {
    return colorValue(color.red(), color.green(), color.blue());
}

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(40, 22);
    setColor(0);
}

void ColorSwatch::setColor(ColorValue color) {
    m_color = color;
    QPalette colors = palette();
    colors.setColor(QPalette::Window, toQColor(color));
    // Because autoFillBackground is set, the palette's Window colour is what fills the frame.
    setPalette(colors);
}

} // namespace orvelle
