#pragma once

#include "engine/StampDrawing.h"
#include "engine/StampOptions.h"
#include "platform/FontLocator.h"
#include "platform/ProcessCommand.h"

#include <QString>

#include <optional>

namespace orvelle {

class ErrorReporter;

// The encoder command of a preview, and what the picture cannot say by itself.
struct PreviewPlan {
    ProcessCommand command;
    // The font the stamp is drawn in, which may stand in for the chosen one.
    FontMatch font;
    // The frame's height the size follows, in pixels (nothing for a size in points).
    std::optional<int> frameHeight;
    // The stamp is drawn smaller than chosen so that it stays inside the frame.
    std::optional<StampShrink> shrink = std::nullopt;
};

// The encoder command that draws every stamp on one frame exactly as a run would draw it on the
// first frame of `source`: the same stamp text, the same filter. With no source the frame is a
// neutral grey one of 1920x1080. The frame goes to `pngFile` as a PNG picture or, when that
// is empty, to standard output as a PPM picture. `options.StampText` is the stamp text box's
// text; it is resolved for the source as the run resolves it, reporting what fails there.
// Nothing when there is no encoder to run. Throws a `Failure` with the reason when the
// pattern of one's own cannot be drawn on the source.
std::optional<PreviewPlan> BuildPreview(const StampOptions& options,
                                        const std::optional<QString>& source,
                                        const QString& pngFile, ErrorReporter& reporter);

// The command of `BuildPreview`.
std::optional<ProcessCommand> BuildPreviewCommand(const StampOptions& options,
                                                  const std::optional<QString>& source,
                                                  const QString& pngFile, ErrorReporter& reporter);

} // namespace orvelle
