#pragma once

#include "engine/BatchResult.h"
#include "engine/FileStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

// What a batch run tells whoever started it, as it happens: the window, the command-line
// program or a test. Each call comes from the event loop's thread; none may wait.
class BatchObserver {
public:
    virtual ~BatchObserver() = default;

    // A refusal before the run ("No files added.") or the message at its end.
    virtual void showMessage(const QString& text) = 0;
    // Busy from the first file to the end of the run.
    virtual void setBusy(bool) {}
    // The stamp text of each file as it starts, and at the end the text from before the run.
    virtual void showStampText(const QString&) {}
    // Each file's command line, just before it runs (or instead, in a dry run).
    virtual void announceCommand(const QString&) {}

    // What happens to each file. The run first names the files it is going to stamp, then
    // starts them in turn. Progress is the share of the file done, 0 to 1, with the seconds
    // still to go when they can be told. The encoder's messages come just before the end of
    // a file it ran. A file ends Stamped (detail: the output), Renamed (the output, under
    // another name), Failed or Skipped (why), or Stopped.
    virtual void filesWaiting(const QList<quint64>&) {}
    virtual void fileStarted(quint64) {}
    virtual void fileProgress(quint64, double, std::optional<double>) {}
    virtual void encoderMessages(quint64, const QByteArray&) {}
    virtual void fileFinished(quint64, FileStatus, const QString&) {}
    // How far the whole batch has come, 0 to 1 (each file weighing as much as it is long),
    // and the seconds its rest takes when they can be told; after each file's start and each
    // report of an encoder.
    virtual void batchProgress(double, std::optional<double>) {}
    // Before a stamped file's fileFinished: its streams converted or left out, with why.
    virtual void fileNotes(quint64, const QStringList&) {}

    // The message at the end of a run that reached its files; by default shown as it is,
    // and not at all after a stop.
    virtual void showDoneMessage(const QString& text, const BatchResult& result) {
        if (!result.stopped)
            showMessage(text);
    }
};

} // namespace orvelle
