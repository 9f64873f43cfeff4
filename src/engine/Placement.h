#pragma once

#include <QString>
#include <QStringList>

namespace orvelle {

// The nine place names, in the order the window lists them.
const QStringList& positionNames();

// The drawtext coordinates for a place name, compared exactly; any other text gives the
// filter's own origin, the upper-left corner.
QString PlacementText(const QString& position);

} // namespace orvelle
