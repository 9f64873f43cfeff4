#pragma once

#include <QString>

namespace orvelle {

// The font file the encoder draws a face with. Where SYSTEMROOT is set (Windows) it is
// SYSTEMROOT\FONTS\NAME.ttf; elsewhere fontconfig resolves the face, and a face that is not
// installed gets fontconfig's substitute.
QString FontFileFor(const QString& fontName);

} // namespace orvelle
