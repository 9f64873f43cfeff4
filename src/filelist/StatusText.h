#pragma once

#include "engine/FileStatus.h"

#include <QString>

#include <optional>

namespace orvelle {

// "less than a minute left", "about 3 min left", "about 1 h 20 min left".
QString timeLeftText(double seconds);

// What the list shows beside a file: "waiting", "stamping 42% · about 3 min left",
// "stamped", "renamed to NAME"...
QString fileStatusText(FileStatus status, const QString& detail = {},
                       std::optional<double> fraction = std::nullopt,
                       std::optional<double> secondsLeft = std::nullopt);
// The longer text of its tooltip: the output, or why a file failed or was skipped.
QString fileStatusDetail(FileStatus status, const QString& detail);

} // namespace orvelle
