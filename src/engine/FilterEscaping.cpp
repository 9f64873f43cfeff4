/*
 * Escapes text for the readers it passes in a drawtext filter, each escape a backslash before its
 * reader's special characters.
 */
#include "engine/FilterEscaping.h"

namespace orvelle {

namespace {

QString prefixBackslash(const QString& text, const QString& special, bool whitespaceToo) {
    QString result;
    result.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c) || (whitespaceToo && c.isSpace()))
            result.append(QLatin1Char('\\'));
        result.append(c);
    }
    return result;
}

} // namespace

QString escapeForExpansion(const QString& text) {
    return prefixBackslash(text, QStringLiteral("\\%"), false);
}

QString escapeForOptionValue(const QString& text) {
    // White space is escaped too: the option parser trims it at both ends of a value.
    return prefixBackslash(text, QStringLiteral("\\':"), true);
}

QString escapeForFilterGraph(const QString& text) {
    return prefixBackslash(text, QStringLiteral("\\'[],;"), false);
}

QString EscapeStampText(const QString& text) {
    // The innermost reader is escaped first and the filter-graph parser, which reads first, is
    // escaped last: "50%" becomes "50\%", then "50\\%", then "50\\\\%".
    return escapeForFilterGraph(escapeForOptionValue(escapeForExpansion(text)));
}

QString EscapeFontFile(const QString& path) {
    // The expansion step is left out because the path is not expanded.
    return escapeForFilterGraph(escapeForOptionValue(path));
}

} // namespace orvelle
