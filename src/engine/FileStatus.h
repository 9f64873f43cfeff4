#pragma once

#include <optional>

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

// A result took its place: under its own name or, renamed, under the next free one.
inline bool isStamped(std::optional<FileStatus> status) {
    return status == FileStatus::Stamped || status == FileStatus::Renamed;
}

} // namespace orvelle
