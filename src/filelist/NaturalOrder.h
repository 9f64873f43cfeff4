#pragma once

#include <QStringList>

namespace orvelle {

// Sorts names as people do: numbers by their value (clip_2 before clip_10), letters
// without regard to case first.
void sortNaturally(QStringList& names);

} // namespace orvelle
