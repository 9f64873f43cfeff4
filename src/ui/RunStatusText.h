#pragma once

#include <QString>

namespace orvelle {

// "file 2 of 5 · about 3 min left" for a run of `files` files whose `started`-th is `fileDone`
// done after `elapsedSeconds`: the rest is expected at the pace so far.
QString batchLineText(int started, int files, double fileDone, double elapsedSeconds);

} // namespace orvelle
