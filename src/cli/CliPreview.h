#pragma once

#include "engine/StampOptions.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orvelle {

class ErrorReporter;
class ProcessRunner;

// Draws the stamp on the first frame of the first of `files` as a run would, into the PNG
// picture `pictureFile`, with an encoder of `runner`; says on standard error what went wrong.
// A picture path that leads to any of `files`, however it is spelled, is refused. The exit
// status, 0 when written, goes to `done`: at once when no encoder can be started or the path
// is refused, otherwise from the event loop once the encoder has ended.
void writePreview(const StampOptions& options, const QStringList& files, const QString& pictureFile,
                  ErrorReporter& reporter, ProcessRunner& runner,
                  const std::function<void(int status)>& done);

} // namespace orvelle
