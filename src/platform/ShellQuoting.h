#pragma once

#include "platform/ProcessCommand.h"

#include <QString>

namespace orvelle {

// One word for a POSIX shell (plain sh included) that reads back as exactly `word`.
// Control characters are written as printf escapes, so a word never spans lines; a line
// break reads the variable that ShellCommandLine sets up for it.
QString ShellQuoted(const QString& word);

// The program and its arguments as one line for sh: what sh runs from it is exactly the
// argument list.
QString ShellCommandLine(const ProcessCommand& command);

} // namespace orvelle
