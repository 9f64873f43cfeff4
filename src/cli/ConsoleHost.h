#pragma once

#include "cli/ConsoleProgress.h"
#include "engine/BatchObserver.h"
#include "engine/BatchRun.h"
#include "platform/ErrorReporter.h"

#include <QStringList>

namespace orvelle {

// The batch run's host for orvelle-cli: choices from the arguments, messages and
// failures on standard error, each dry-run command line on standard output.
class ConsoleHost : public BatchObserver, private ErrorReporter {
public:
    ConsoleHost(const StampOptions& options, const QStringList& files, bool printCommands);

    // The arguments' choices and files; nothing changes them during the run.
    RunSnapshot snapshot() const;
    ProgressDisplay& progress() { return m_progress; }
    ErrorReporter& errorReporter() { return *this; }

    void showMessage(const QString& text) override;
    void announceCommand(const QString& commandLine) override;

private:
    void report(const QString& location, int line, const QString& description) override;

    StampOptions m_options;
    QStringList m_files;
    bool m_printCommands;
    ConsoleProgress m_progress;
};

} // namespace orvelle
