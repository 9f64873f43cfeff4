#pragma once

#include <QString>
#include <QStringList>

namespace orvelle {

// The font file the encoder draws a face with. Where SYSTEMROOT is set (Windows) it is
// SYSTEMROOT\FONTS\NAME.ttf; elsewhere fontconfig resolves the face, and a face that is not
// installed gets fontconfig's substitute.
QString FontFileFor(const QString& fontName);

// The font that draws `text` in the face `fontName`: the face's own file when it has every
// character of the text; else the installed font that has the most of them, the face's
// likeness deciding between equals.
struct FontMatch {
    QString file;
    QString family;
    // Every character of the text has a glyph in the font.
    bool coversText = true;
};
FontMatch FontForText(const QString& fontName, const QString& text);

// Whether a font family of this name (any letter case) is installed.
bool isFontInstalled(const QString& family);
// Whether the face draws as chosen: it is installed, or fontconfig answers it with a face it
// holds to be of the same measure (Liberation Sans for Arial).
bool isFontAvailable(const QString& family);
// The installed families whose names come closest to `family`, closest first.
QStringList closestFontNames(const QString& family, int count = 3);

} // namespace orvelle
