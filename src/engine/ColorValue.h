#pragma once

#include <QString>
#include <QtGlobal>

namespace orvelle {

// The platform's 32-bit colour value: red in the lowest byte, then green, then blue; the
// highest byte is ignored wherever a colour becomes text.
using ColorValue = quint32;

constexpr ColorValue colorValue(int red, int green, int blue) {
    return ColorValue(red & 0xFF) | ColorValue(green & 0xFF) << 8 | ColorValue(blue & 0xFF) << 16;
}

// Six upper-case hexadecimal digits, red, green, blue.
QString ColorToHex(ColorValue color);

} // namespace orvelle
