#pragma once

#include "engine/StampOptions.h"

#include <QString>

#include <optional>

namespace orvelle {

class ErrorReporter;
class ProgressDisplay;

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
};

} // namespace orvelle
