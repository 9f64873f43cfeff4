#pragma once

#include "engine/FileStatus.h"

#include <QString>

#include <optional>

namespace orvelle {

// "less than a minute left", "about 3 min left", "about 1 h 20 min left".
QString timeLeftText(double seconds);

// What the list shows beside a file, short enough never to be cut: "waiting",
// "stamping 42%", "stamped", "renamed"...
QString fileStatusText(FileStatus status, std::optional<double> fraction = std::nullopt);
// The longer text of its tooltip: how far a file is and the time it still takes, the
// output, or why a file failed or was skipped.
QString fileStatusDetail(FileStatus status, const QString& detail,
                         std::optional<double> fraction = std::nullopt,
                         std::optional<double> secondsLeft = std::nullopt);

// The line under the list: "412 files · 37 stamped · 2 failed".
QString listCountsText(int files, int stamped, int failed);
// "Restored 412 files from the last run; 37 stamped".
QString restoredQueueText(int files, int stamped);
// "3 files already in the list were not added again."
QString duplicatesSkippedText(int skipped);

} // namespace orvelle
