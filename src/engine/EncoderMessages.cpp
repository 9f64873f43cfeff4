/*
 * Picks a readable reason out of the encoder's error output by scanning its lines from the last
 * one back. One function takes the last line that is not a generic closing line; the other takes
 * the last line that names a path. Both rewrite a leading component tag as a prefix.
 */
#include "engine/EncoderMessages.h"

#include <QRegularExpression>

namespace orvelle {

namespace {

QStringList linesOf(const QByteArray& errorOutput) {
    static const QRegularExpression breaks(QStringLiteral("[\r\n]"));
    // Splitting on either CR or LF and skipping the empty parts means CRLF pairs and progress
    // lines ended by CR leave no blank lines.
    return QString::fromUtf8(errorOutput).split(breaks, Qt::SkipEmptyParts);
}

// The encoder's closing lines, which follow the line that says what went wrong.
bool isGeneric(const QString& line) {
    return line == QStringLiteral("Conversion failed!") ||
           line == QStringLiteral("Error marking filters as finished") ||
           line.startsWith(QStringLiteral("Error initializing output stream")) ||
           line.startsWith(QStringLiteral("Cannot determine format of input stream")) ||
           line.contains(QStringLiteral("Last message repeated"));
}

QString withoutTag(const QString& line) {
    // "[mp4 @ 0x1f] Could not write" becomes "mp4: Could not write".
    static const QRegularExpression tag(QStringLiteral("^\\[([^\\]]+) @ 0x[0-9a-fA-F]+\\] "));
    QString result = line;
    return result.replace(tag, QStringLiteral("\\1: "));
}

} // namespace

QString EncoderErrorLine(const QByteArray& errorOutput) {
    const QStringList lines = linesOf(errorOutput);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString trimmed = line->trimmed();
        if (!trimmed.isEmpty() && !isGeneric(trimmed))
            return withoutTag(trimmed);
    }
    return {};
}

QString EncoderLineAbout(const QByteArray& errorOutput, const QString& path) {
    const QStringList lines = linesOf(errorOutput);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (line->contains(path))
            return withoutTag(line->trimmed());
    return {};
}

} // namespace orvelle
