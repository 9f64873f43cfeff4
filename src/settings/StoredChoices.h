#pragma once

#include "engine/StampOptions.h"

namespace orvelle {

class SettingsStore;

// The share of the video's height the window last saved as the size; 0 for a size in points.
double storedSizePercent(const SettingsStore& settings);
// The share last saved, kept while the size is in points.
double storedSizeShare(const SettingsStore& settings);
// The clock correction the window last saved, in seconds; 0 when none converts.
qint64 storedClockCorrectionSeconds(const SettingsStore& settings);

// The stamp's look as the window last saved it: kind, milliseconds, clock correction, place,
// font, size, colours and box.
// A stored value that does not convert leaves that choice at `defaults`.
StampOptions storedStampOptions(const SettingsStore& settings, StampOptions defaults);

} // namespace orvelle
