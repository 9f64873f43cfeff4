#pragma once

#include "engine/ColorValue.h"

#include <QColor>
#include <QFrame>

namespace orvelle {

QColor toQColor(ColorValue value);
ColorValue toColorValue(const QColor& color);

// A small box whose background is the colour it holds.
class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    ColorValue color() const { return m_color; }
    void setColor(ColorValue color);

private:
    ColorValue m_color = 0;
};

} // namespace orvelle
