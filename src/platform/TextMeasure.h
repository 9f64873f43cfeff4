#pragma once

#include <QString>

#include <optional>

namespace orvelle {

// How large a text is when the encoder's text filter draws it in a font at a size in pixels,
// measured as that filter measures it: a line is as wide as its glyphs' whole-pixel advances
// and kerning together, and every line is as tall as the tallest glyph of the text.
struct TextExtent {
    int width = 0;
    int lineHeight = 0;
    int lines = 1;

    int height() const { return lineHeight * lines; }
};

// Nothing when the font file cannot be read.
std::optional<TextExtent> MeasureText(const QString& fontFile, const QString& text, int pixelSize);

// The digit that the font draws widest; '0' when the file cannot be read.
QChar WidestDigit(const QString& fontFile);

} // namespace orvelle
