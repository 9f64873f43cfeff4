#pragma once

#include <QString>

namespace orvelle {

// A text passes three readers on its way into the picture: the filter-graph parser, the
// filter's option parser and drawtext's own expansion. Each escape undoes exactly one of them.
QString escapeForExpansion(const QString& text);
QString escapeForOptionValue(const QString& text);
QString escapeForFilterGraph(const QString& text);

// The stamp text as it goes after "text=", so that the video shows exactly `text`.
QString EscapeStampText(const QString& text);
// A font file path as it goes after "fontfile=" (no expansion applies to it).
QString EscapeFontFile(const QString& path);

} // namespace orvelle
