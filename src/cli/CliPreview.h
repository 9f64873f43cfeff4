#pragma once

#include "engine/StampOptions.h"

#include <QString>

#include <functional>

namespace orvelle {

class ErrorReporter;
class ProcessRunner;

// Draws the stamp on the first frame of `source` as a run would, into the PNG picture
// `pictureFile`, with an encoder of `runner`; says on standard error what went wrong. The
// exit status, 0 when written, goes to `done`: at once when no encoder can be started,
// otherwise from the event loop once the encoder has ended.
void writePreview(const StampOptions& options, const QString& source, const QString& pictureFile,
                  ErrorReporter& reporter, ProcessRunner& runner,
                  const std::function<void(int status)>& done);

} // namespace orvelle
