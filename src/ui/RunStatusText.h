#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace orvelle {

// "file 2 of 5 · about 3 min left" for a run of `files` files whose second is at work;
// "files 2, 3 of 5 · ..." when several are. `atWork` are the files' places in the run,
// counted from 1.
QString batchLineText(const QList<int>& atWork, int files, std::optional<double> secondsLeft);

} // namespace orvelle
