#pragma once

#include <QString>

namespace orvelle {

// The caption of every message box without a title of its own: the product name cut at
// its last space, again while longer than 40 characters. A name without a space serves whole.
QString applicationTitleFor(const QString& productName);

} // namespace orvelle
