#pragma once

#include "cli/ConsoleProgress.h"
#include "engine/BatchHost.h"
#include "platform/ErrorReporter.h"

#include <QStringList>

namespace orvelle {

// The batch run's host for orvelle-cli: choices from the arguments, messages and
// failures on standard error, each dry-run command line on standard output.
class ConsoleHost : public BatchHost, private ErrorReporter {
public:
    ConsoleHost(const StampOptions& options, const QStringList& files, bool printCommands);

    StampOptions readOptions() override { return m_options; }
    int entryCount() const override { return int(m_files.size()); }
    quint64 entryKeyAt(int index) const override { return quint64(index); }
    std::optional<QString> entryText(quint64 key) const override;
    void resolveStampText(const QString& subject) override;
    void setStampText(const QString& text) override { m_options.StampText = text; }
    ProgressDisplay& progress() override { return m_progress; }
    void setBusy(bool) override {}
    void showMessage(const QString& text) override;
    ErrorReporter& errorReporter() override { return *this; }
    void announceCommand(const QString& commandLine) override;

private:
    void report(const QString& location, int line, const QString& description) override;

    StampOptions m_options;
    QStringList m_files;
    bool m_printCommands;
    ConsoleProgress m_progress;
};

} // namespace orvelle
