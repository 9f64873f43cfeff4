/*
 * Writes a colour as six upper-case hex digits, taking its low three bytes red first.
 */
#include "engine/ColorValue.h"

namespace orvelle {

QString ColorToHex(ColorValue color) {
    const auto twoDigits = [](ColorValue byte) {
        return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    return twoDigits(color) + twoDigits(color >> 8) + twoDigits(color >> 16);
}

} // namespace orvelle
