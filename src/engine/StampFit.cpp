/*
 * Finds the font size at which a stamp's widest text fits inside the video frame, using the
 * platform's text measurer. It also builds that widest text by putting the font's widest digit in
 * place of every digit. FittedFontSize keeps the chosen size when the text fits. Otherwise it
 * estimates a size from the frame-to-text ratio and corrects the estimate by measuring one size at
 * a time.
 */
#include "engine/StampFit.h"

#include "platform/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvelle {

namespace {

// A text that cannot be measured counts as fitting, so the stepping loops treat it as room to
// grow.
bool fitsAt(const QString& text, const QString& fontFile, int size, const QSize& frame) {
    const std::optional<TextExtent> extent = MeasureText(fontFile, text, size);
    return !extent || (extent->width <= frame.width() && extent->height() <= frame.height());
}

} // namespace

int FittedFontSize(const QString& widestText, const QString& fontFile, int size,
                   const QSize& frame) {
    if (!frame.isValid() || frame.isEmpty() || size <= 1)
        return size;
    const std::optional<TextExtent> extent = MeasureText(fontFile, widestText, size);
    if (!extent || (extent->width <= frame.width() && extent->height() <= frame.height()))
        return size;
    // The text grows about in step with its size: start from that share, then find the
    // largest size whose hinted glyphs fit.
    const double share = std::min(double(frame.width()) / std::max(1, extent->width),
                                  double(frame.height()) / std::max(1, extent->height()));
    // Example: size 40, a text 800 wide, a frame 600 wide with room to spare in height: share 0.75
    // gives a start of 30. The clamp keeps the start below `size`, which is already known not to
    // fit, and at 1 or more.
    int fitted = std::clamp(int(std::floor(size * share)), 1, size - 1);
    while (fitted + 1 < size && fitsAt(widestText, fontFile, fitted + 1, frame))
        ++fitted;
    // Stops at 1 even if that size still does not fit.
    while (fitted > 1 && !fitsAt(widestText, fontFile, fitted, frame))
        --fitted;
    return fitted;
}

QString WithWidestDigits(const QString& text, const QString& fontFile) {
    const QChar widest = WidestDigit(fontFile);
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = widest;
    return result;
}

} // namespace orvelle
