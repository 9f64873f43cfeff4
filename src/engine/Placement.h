#pragma once

#include <QString>
#include <QStringList>

namespace orvelle {

// The nine place names, in the order the window lists them.
const QStringList& positionNames();

// The drawtext coordinates for a place name, compared exactly, for a text of `lines` lines;
// any other text gives the filter's own origin, the upper-left corner. The text starts inside
// the frame at the chosen edge however large it is.
QString PlacementText(const QString& position, int lines = 1);

// The overlay coordinates for a place name, for a picture no larger than the frame; any other
// text gives the upper-left corner.
QString PicturePlacementText(const QString& position);

// How many lines a stamp text draws.
int StampLineCount(const QString& text);

} // namespace orvelle
