#pragma once

#include "engine/StampOptions.h"

#include <QString>

namespace orvelle {

class ErrorReporter;

// Draws the stamp on the first frame of `source` as a run would, into the PNG picture
// `pictureFile`; says on standard error what went wrong. The exit status: 0 when written.
int writePreview(const StampOptions& options, const QString& source, const QString& pictureFile,
                 ErrorReporter& reporter);

} // namespace orvelle
