#pragma once

#include <QString>
#include <QStringList>

namespace orvelle {

// Where a chooser opens: the first of these folders that exists, else the home folder.
QString existingFolder(const QStringList& candidates);

} // namespace orvelle
