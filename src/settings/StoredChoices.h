#pragma once

#include "engine/StampOptions.h"

namespace orvelle {

class SettingsStore;

// The stamp's look as the window last saved it: kind, milliseconds, place, font, size,
// colours and box.
// A stored value that does not convert leaves that choice at `defaults`.
StampOptions storedStampOptions(const SettingsStore& settings, StampOptions defaults);

} // namespace orvelle
