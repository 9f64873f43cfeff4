#pragma once

#include "engine/StampOptions.h"

#include <QString>
#include <QStringList>

namespace orvelle {

class ErrorReporter;

// Draws the stamp on the first frame of the first of `files` as a run would, into the PNG
// picture `pictureFile`; says on standard error what went wrong. A picture path that leads
// to any of `files`, however it is spelled, is refused. The exit status: 0 when written.
int writePreview(const StampOptions& options, const QStringList& files, const QString& pictureFile,
                 ErrorReporter& reporter);

} // namespace orvelle
