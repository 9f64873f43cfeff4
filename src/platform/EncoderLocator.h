#pragma once

#include <QString>

namespace orvelle {

// The full path of the FFmpeg installed on the system, found on PATH; empty when none is.
QString LocateEncoder();

// What the user is told when there is no encoder to run.
QString encoderMissingMessage();

} // namespace orvelle
