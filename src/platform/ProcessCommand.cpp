/*
 * Picks the last non-blank line of a process's error output, splitting on CR as well as LF so
 * carriage-return progress updates count as lines.
 */
#include "platform/ProcessCommand.h"

#include <QRegularExpression>

namespace orvelle {

QString ProcessOutcome::lastErrorLine() const {
    const QStringList lines =
        QString::fromUtf8(errorOutput)
            .split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString trimmed = line->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return {};
}

} // namespace orvelle
