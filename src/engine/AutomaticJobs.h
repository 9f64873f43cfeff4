#pragma once

#include <QtGlobal>

namespace orvelle {

// How many files to stamp at once when the user leaves it to the program: as many as there
// are cores, since encoders side by side share the cores between them (each takes its
// share of threads) and a lone encoder leaves cores idle while it opens, starts and finishes
// a file; but never more than there are files, at most eight, and at most two while the
// sources are large (by their average size), whose reading and writing then compete for the
// disk rather than the cores. One core, or one file: one at a time.
int automaticJobs(int cores, int files, qint64 averageSourceBytes);

} // namespace orvelle
