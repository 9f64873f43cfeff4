#include "platform/ShellQuoting.h"

#include <algorithm>

namespace orvelle {

namespace {

// A line break cannot come from a command substitution (sh strips trailing ones), so it is
// made once, before the command, into this variable.
const QString kLineBreakVariable = QStringLiteral("orvelle_nl");

// Characters sh takes literally outside quotes. "=" is not among them, so a first word is
// never read as an assignment.
bool isPlain(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           QStringLiteral("_@%+:,./-").contains(c);
}

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

QString printfEscapes(QChar c) {
    QString escapes;
    for (const char byte : QString(c).toUtf8())
        escapes += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    return escapes;
}

} // namespace

QString ShellQuoted(const QString& word) {
    if (!word.isEmpty() && std::all_of(word.cbegin(), word.cend(), isPlain))
        return word;
    QString quoted = QStringLiteral("'");
    for (const QChar c : word) {
        if (c == QLatin1Char('\''))
            quoted += QStringLiteral("'\\''");
        else if (c == QLatin1Char('\n'))
            quoted += QStringLiteral("'\"$") + kLineBreakVariable + QStringLiteral("\"'");
        else if (isControl(c))
            quoted += QStringLiteral("'\"$(printf '") + printfEscapes(c) + QStringLiteral("')\"'");
        else
            quoted += c;
    }
    return quoted + QLatin1Char('\'');
}

QString ShellCommandLine(const ProcessCommand& command) {
    QStringList words = {ShellQuoted(command.program)};
    bool lineBreak = command.program.contains(QLatin1Char('\n'));
    for (const QString& argument : command.arguments) {
        words.append(ShellQuoted(argument));
        lineBreak = lineBreak || argument.contains(QLatin1Char('\n'));
    }
    const QString line = words.join(QLatin1Char(' '));
    if (!lineBreak)
        return line;
    return kLineBreakVariable + QStringLiteral("=$(printf '\\nx'); ") + kLineBreakVariable +
           QStringLiteral("=${") + kLineBreakVariable + QStringLiteral("%x}; ") + line;
}

} // namespace orvelle
