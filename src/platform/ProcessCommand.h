#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvelle {

// A program and its arguments, run directly: no shell ever parses them.
struct ProcessCommand {
    QString program;
    QStringList arguments;
};

struct ProcessOutcome {
    // The value a command that could not be started yields: always negative.
    static constexpr int kStartFailure = -2147221504 + 53;

    bool started = false;
    bool crashed = false;
    bool stopped = false;
    // The process's exit code, or kStartFailure.
    int exitCode = 0;
    // The end of what the process wrote on its error stream.
    QByteArray errorOutput;

    bool succeeded() const { return started && !crashed && !stopped && exitCode == 0; }
};

} // namespace orvelle
