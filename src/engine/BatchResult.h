#pragma once

#include <QList>
#include <QString>

namespace orvelle {

// A file the run could not stamp, and why.
struct StampFailure {
    QString source;
    QString reason;
};

// A result that went under another name than the usual one, so as not to overwrite a queued
// source or another result of the run.
struct RenamedOutput {
    QString source;
    QString output;
};

struct BatchResult {
    bool ran = false; // false when refused or stopped before any file
    bool encoderMissing = false;
    bool stopped = false;
    int stamped = 0;
    QList<StampFailure> failures;
    QList<RenamedOutput> renamed;
    // Streams of stamped files that were converted or left out, each with its reason.
    QList<StampFailure> notes;

    bool allStamped() const { return ran && !encoderMissing && !stopped && failures.isEmpty(); }
};

// What the run says at its end: "Done.", then the files it could not stamp and the files
// that got another name, then the streams converted or left out, each list cut after 20.
QString DoneMessage(const BatchResult& result);

} // namespace orvelle
