#pragma once

#include "engine/StampOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

class ErrorReporter;
class ProgressDisplay;
struct BatchResult;

// Where a queued file stands in a run.
enum class FileStatus { Waiting, Stamping, Stamped, Failed, Renamed, Skipped, Stopped };

// What a batch run needs from whoever runs it: the window, the command-line program or a
// test. The run reads the choices at fixed moments, so changes made during a run reach
// the files that follow.
class BatchHost {
public:
    virtual ~BatchHost() = default;

    // The choices as they stand at this moment.
    virtual StampOptions readOptions() = 0;

    // The queue: its current size, a key that stays with the entry at a position while the
    // run goes on, and that entry's current text (nothing once it was removed).
    virtual int entryCount() const = 0;
    virtual quint64 entryKeyAt(int index) const = 0;
    virtual std::optional<QString> entryText(quint64 key) const = 0;

    // Writes the stamp text for `subject` into the stamp text box, keeping an own text.
    virtual void resolveStampText(const QString& subject) = 0;
    virtual void setStampText(const QString& text) = 0;

    virtual ProgressDisplay& progress() = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void processEvents();
    virtual void showMessage(const QString& text) = 0;
    virtual ErrorReporter& errorReporter() = 0;

    // Each file's command line, just before it runs (or instead, in a dry run).
    virtual void announceCommand(const QString& commandLine);

    // What happens to each file, for a host that shows it; by default nothing. The run first
    // names the files it is going to stamp, then starts them one by one. Progress is the share
    // of the file done, 0 to 1, with the seconds still to go when they can be told. A file
    // ends Stamped (detail: the output), Renamed (the name its output got), Failed or Skipped
    // (why), or Stopped.
    virtual void filesWaiting(const QList<quint64>& keys);
    virtual void fileStarted(quint64 key);
    virtual void fileProgress(quint64 key, double fraction, std::optional<double> secondsLeft);
    virtual void fileFinished(quint64 key, FileStatus status, const QString& detail);
    // Before a stamped file's fileFinished: its streams converted or left out, with why.
    virtual void fileNotes(quint64 key, const QStringList& notes);

    // The message at the end of a run that reached its files; by default shown as it is,
    // and not at all after a stop.
    virtual void showDoneMessage(const QString& text, const BatchResult& result);
};

} // namespace orvelle
