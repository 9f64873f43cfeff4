#pragma once

#include <QString>

namespace orvelle {

// Why a file of that path cannot be made in its folder because its name is longer than the
// folder's file system allows; empty when the name fits or the limit is unknown.
QString NameLengthProblem(const QString& path);

} // namespace orvelle
