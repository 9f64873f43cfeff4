#pragma once

namespace orvelle {

// Where a queued file stands in a run.
enum class FileStatus { Waiting, Stamping, Stamped, Failed, Renamed, Skipped, Stopped };

} // namespace orvelle
