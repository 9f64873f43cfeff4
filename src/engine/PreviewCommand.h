#pragma once

#include "engine/StampOptions.h"
#include "platform/ProcessCommand.h"

#include <QString>

#include <optional>

namespace orvelle {

class ErrorReporter;

// The encoder command that draws the stamp on one frame exactly as a run would draw it on the
// first frame of `source`: the same stamp text, the same filter. With no source the frame is a
// neutral grey one of 1920x1080. The frame goes to `pngFile` as a PNG picture or, when that
// is empty, to standard output as a PPM picture. `options.StampText` is the stamp text box's
// text; it is resolved for the source as the run resolves it, reporting what fails there.
// Nothing when there is no encoder to run.
std::optional<ProcessCommand> BuildPreviewCommand(const StampOptions& options,
                                                  const std::optional<QString>& source,
                                                  const QString& pngFile, ErrorReporter& reporter);

} // namespace orvelle
