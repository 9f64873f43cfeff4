/*
 * Serves a batch run on the console. snapshot hands the run the arguments' choices and files.
 * Messages and error reports first close any live progress line, then go to standard error.
 * Dry-run command lines go to standard output and are flushed at once.
 */
#include "cli/ConsoleHost.h"

#include <cstdio>

namespace orvelle {

ConsoleHost::ConsoleHost(const StampOptions& options, const QStringList& files, bool printCommands)
    : m_options(options), m_files(files), m_printCommands(printCommands), m_progress(stderr) {}

// Each file's key is its position in the argument list, so the keys 0, 1, 2 follow the order the
// files were given.
RunSnapshot ConsoleHost::snapshot() const {
    RunSnapshot snapshot;
    snapshot.options = m_options;
    for (qsizetype i = 0; i < m_files.size(); ++i)
        snapshot.files.append({quint64(i), m_files[i]});
    return snapshot;
}

void ConsoleHost::showMessage(const QString& text) {
    m_progress.finishLine();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void ConsoleHost::announceCommand(const QString& commandLine) {
    if (!m_printCommands)
        return;
    std::fprintf(stdout, "%s\n", commandLine.toLocal8Bit().constData());
    std::fflush(stdout);
}

void ConsoleHost::report(const QString& location, int line, const QString& description) {
    m_progress.finishLine();
    // Carriage returns become newlines and doubled newlines are collapsed, so the report prints as
    // plain lines.
    std::fprintf(stderr, "Application Error: %s\n",
                 errorReportText(description, location, line, supportEmailAddress())
                     .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                     .replace(QStringLiteral("\n\n"), QStringLiteral("\n"))
                     .toLocal8Bit()
                     .constData());
}

} // namespace orvelle
