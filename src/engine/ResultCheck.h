#pragma once

#include "platform/ProcessCommand.h"

#include <QString>

namespace orvelle {

struct MediaFacts;
struct StreamPlan;

// Why an encoder's result, written under `stagedPath`, may not be put in place at `output`;
// empty when it is good: the encoder ended well and the result opens, holds every stream
// of `plan` of its kind and codec, in order, and lasts as long as the source (within two
// frames at `frameRate`). Reasons name `output`, never the hidden name.
QString ResultProblem(const ProcessOutcome& outcome, const QString& stagedPath,
                      const QString& output, const MediaFacts& source, const StreamPlan& plan,
                      int frameRate);

} // namespace orvelle
