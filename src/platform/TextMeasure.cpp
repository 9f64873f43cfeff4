/*
 * Measures text with FreeType the way the encoder's text filter lays it out. Each line's width
 * comes from whole-pixel advances plus kerning, and one line height comes from the highest and
 * lowest glyph extents across all lines. Each measurement opens its own library and face, which
 * the unique_ptr deleters release. WidestDigit measures each digit through MeasureText.
 */
#include "platform/TextMeasure.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QStringList>

#include <algorithm>
#include <memory>

namespace orvelle {

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// A library of its own per use, so measuring is safe on any thread.
struct OpenFont {
    Library library;
    Face face;
};

std::optional<OpenFont> openFont(const QString& fontFile, int pixelSize) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return std::nullopt;
    // The library is owned before the face is opened, so any later failure still frees it; the
    // face, declared last, is destroyed before its library.
    OpenFont font{Library(library), {}};
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.toLocal8Bit().constData(), 0, &face) != 0)
        return std::nullopt;
    font.face.reset(face);
    // Sizes below 1 are raised to 1; a width of 0 tells FreeType to use the height.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1, pixelSize))) != 0)
        return std::nullopt;
    return font;
}

} // namespace

std::optional<TextExtent> MeasureText(const QString& fontFile, const QString& text, int pixelSize) {
    const std::optional<OpenFont> font = openFont(fontFile, pixelSize);
    if (!font)
        return std::nullopt;
    FT_Face face = font->face.get();
    const bool kerning = FT_HAS_KERNING(face);
    TextExtent extent;
    // Metrics are in 26.6 fixed point, 64 units per pixel; top only rises from 0 and bottom only
    // falls from 0, so the baseline always lies within the height.
    FT_Pos top = 0;
    FT_Pos bottom = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // An empty text still counts as one line, and a trailing line break adds an empty line.
    extent.lines = int(lines.size());
    for (const QString& line : lines) {
        int x = 0;
        FT_UInt previous = 0;
        for (const char32_t code : line.toUcs4()) {
            const FT_UInt glyph = FT_Get_Char_Index(face, code);
            // A glyph that fails to load adds no width and no kerning, and previous stays on the
            // glyph before it.
            if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0)
                continue;
            // Glyph index 0 is the missing glyph, so no kerning is looked up on either side of it.
            if (kerning && previous && glyph) {
                FT_Vector delta{0, 0};
                FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &delta);
                // Shifting by 6 drops each glyph's fraction: three advances of 10.75 px add up to
                // 30, not 32.
                x += int(delta.x >> 6);
            }
            const FT_Glyph_Metrics& metrics = face->glyph->metrics;
            top = std::max(top, metrics.horiBearingY);
            bottom = std::min(bottom, metrics.horiBearingY - metrics.height);
            x += int(face->glyph->advance.x >> 6);
            extent.width = std::max(extent.width, x);
            previous = glyph;
        }
    }
    // A tallest bearing of 12 px and a lowest extent of -3 px give a line height of 15.
    extent.lineHeight = int((top - bottom) >> 6);
    return extent;
}

QChar WidestDigit(const QString& fontFile) {
    QChar widest = QLatin1Char('0');
    int widestAdvance = -1;
    // Each digit is measured at 100 pixels so small differences show; a tie keeps the lower digit.
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::optional<TextExtent> extent =
            MeasureText(fontFile, QString(QLatin1Char(digit)), 100);
        if (extent && extent->width > widestAdvance) {
            widestAdvance = extent->width;
            widest = QLatin1Char(digit);
        }
    }
    return widest;
}

} // namespace orvelle
