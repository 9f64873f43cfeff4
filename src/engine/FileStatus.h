#pragma once

namespace orvelle {

// Where a queued file stands in a run. Interrupted: the program ended while the file was
// being stamped. A saved queue stores these numbers, so new ones go at the end.
enum class FileStatus {
    Waiting,
    Stamping,
    Stamped,
    Failed,
    Renamed,
    Skipped,
    Stopped,
    Interrupted
};

} // namespace orvelle
