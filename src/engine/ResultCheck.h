#pragma once

#include "platform/ProcessCommand.h"

#include <QString>

namespace orvelle {

struct MediaFacts;

// Why an encoder's result, written under `stagedPath`, may not be put in place at `output`;
// empty when it is good: the encoder ended well and the result opens, holds video and lasts
// as long as the source (within two frames at `frameRate`). Reasons name `output`, never
// the hidden name.
QString ResultProblem(const ProcessOutcome& outcome, const QString& stagedPath,
                      const QString& output, const MediaFacts& source, int frameRate);

} // namespace orvelle
