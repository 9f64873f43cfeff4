#pragma once

#include <QSize>
#include <QString>

namespace orvelle {

// The drawtext font size, at most `size`, at which `widestText` drawn in `fontFile` lies inside
// a frame of `frame`: `size` itself where it fits there (or the font cannot be measured),
// else the largest smaller size that fits, 1 at the least. `widestText` is the widest form
// of what the stamp shows: a running clock's text with its digits at their widest.
int FittedFontSize(const QString& widestText, const QString& fontFile, int size,
                   const QSize& frame);

// `text` with every digit the font's widest one, as a clock's numbers can reach.
QString WithWidestDigits(const QString& text, const QString& fontFile);

} // namespace orvelle
