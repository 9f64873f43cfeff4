#pragma once

#include <QString>
#include <QStringList>

namespace orvelle {

// The extensions of the videos the file dialog offers, in its order, lower case.
const QStringList& videoExtensions();

// Whether a file name ends in one of them, in any letter case.
bool hasVideoExtension(const QString& fileName);

} // namespace orvelle
