/*
 * Reads a stamp pattern of literal text and braced fields into parts, or reports the first problem
 * with its position and length. parseStampPattern walks the pattern once and merges neighbouring
 * literal characters into one text part. Doubled braces become literal braces. For each single "{"
 * it finds the closing brace with fieldEnd, looks the name up in patternFieldNames and checks any
 * format after the first colon with formatProblem. The codes that formatProblem allows depend on
 * the field's scope.
 */
#include "engine/StampPattern.h"

namespace orvelle {

namespace {

// Which codes a field's format may use.
enum class FormatScope { None, TimeSpan, DateAndTime };

// Date-time fields take date and time codes, and Elapsed and Duration take only time codes. The
// file-name fields and Frame take no format at all.
FormatScope scopeOf(PatternField field) {
    switch (field) {
    case PatternField::Created:
    case PatternField::Modified:
    case PatternField::Accessed:
    case PatternField::Now:
    case PatternField::Recorded:
        return FormatScope::DateAndTime;
    case PatternField::Elapsed:
    case PatternField::Duration:
        return FormatScope::TimeSpan;
    default:
        return FormatScope::None;
    }
}

// Why a format cannot be drawn, or nothing. Letters outside quotes must be codes: Qt would
// write any other letter as it stands, which is rarely what was meant.
QString formatProblem(const QString& format, FormatScope scope, bool running, const QString& name) {
    if (scope == FormatScope::None)
        return QStringLiteral("{%1} takes no format").arg(name);
    if (format.isEmpty())
        return QStringLiteral("{%1:} has an empty format").arg(name);
    const QString timeCodes = QStringLiteral("hHmszt");
    const QString dateCodes = QStringLiteral("dMyAa");
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || !c.isLetter())
            continue;
        // A "p" right after an "a" finishes an AM/PM code ("AP", "ap"). Any other "p" falls
        // through to the error below. In a time-span format the "a" has already failed as a date
        // code.
        if (c.toLower() == QLatin1Char('p') && i > 0 &&
            format.at(i - 1).toLower() == QLatin1Char('a'))
            continue;
        // "t" would pass as a time code, so running fields must reject it first. Created, Modified
        // and the other fixed times accept it.
        if (c == QLatin1Char('t') && running)
            return QStringLiteral("the format of {%1} has \"t\": a running clock shows no time "
                                  "zone")
                .arg(name);
        if (timeCodes.contains(c))
            continue;
        if (dateCodes.contains(c)) {
            if (scope == FormatScope::DateAndTime)
                continue;
            return QStringLiteral("the format of {%1} has \"%2\": a length of time has no date "
                                  "or AM/PM")
                .arg(name, c);
        }
        return QStringLiteral("the format of {%1} has \"%2\", which is no date or time code "
                              "(put text in single quotes)")
            .arg(name, c);
    }
    // Example: "HH'h" opens a quote at the apostrophe and reaches the end still quoted.
    if (quoted)
        return QStringLiteral("the format of {%1} opens a quote it does not close").arg(name);
    return {};
}

void appendText(QList<PatternPart>& parts, const QString& text) {
    // Text joins the last part only when that part is literal. For example, "a{{b" gives the
    // single part "a{b", while text after a field starts a new part.
    if (!parts.isEmpty() && !parts.last().field)
        parts.last().text += text;
    else
        parts.append({text, std::nullopt, std::nullopt});
}

ParsedPattern failed(const QString& problem, qsizetype at, qsizetype length) {
    ParsedPattern parsed;
    parsed.problem = problem;
    parsed.problemAt = at;
    parsed.problemLength = length;
    return parsed;
}

// The end of a field that opens at `open`: the first "}" outside quotes, or -1.
qsizetype fieldEnd(const QString& pattern, qsizetype open) {
    bool quoted = false;
    // Quotes hide a "}", so a format such as 'x}' stays inside the field. A newline ends the
    // search even inside quotes, so a field never spans lines and its "{" is reported as
    // unmatched.
    for (qsizetype i = open + 1; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('\''))
            quoted = !quoted;
        else if (pattern.at(i) == QLatin1Char('}') && !quoted)
            return i;
        else if (pattern.at(i) == QLatin1Char('\n'))
            return -1;
    }
    return -1;
}

} // namespace

const QStringList& patternFieldNames() {
    static const QStringList names = {
        QStringLiteral("name"),     QStringLiteral("stem"),    QStringLiteral("path"),
        QStringLiteral("folder"),   QStringLiteral("created"), QStringLiteral("modified"),
        QStringLiteral("accessed"), QStringLiteral("now"),     QStringLiteral("recorded"),
        QStringLiteral("elapsed"),  QStringLiteral("frame"),   QStringLiteral("duration")};
    return names;
}

bool isRunningField(PatternField field) {
    return field == PatternField::Recorded || field == PatternField::Elapsed ||
           field == PatternField::Frame;
}

ParsedPattern parseStampPattern(const QString& pattern) {
    ParsedPattern parsed;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // A closing brace of a field never reaches this loop, because fieldEnd consumes it and `i`
        // jumps past it. So a "}" here is either half of "}}" or an error.
        const bool doubled = i + 1 < pattern.size() && pattern.at(i + 1) == c;
        if (c == QLatin1Char('}')) {
            if (!doubled)
                return failed(QStringLiteral("a } without its {; write }} for a brace"), i, 1);
            appendText(parsed.parts, QStringLiteral("}"));
            i += 2;
            continue;
        }
        if (c != QLatin1Char('{')) {
            appendText(parsed.parts, QString(c));
            ++i;
            continue;
        }
        if (doubled) {
            appendText(parsed.parts, QStringLiteral("{"));
            i += 2;
            continue;
        }
        const qsizetype end = fieldEnd(pattern, i);
        if (end < 0)
            return failed(QStringLiteral("a { without its }; write {{ for a brace"), i, 1);
        const QString inside = pattern.mid(i + 1, end - i - 1);
        const qsizetype colon = inside.indexOf(QLatin1Char(':'));
        // The name is trimmed, so "{ name }" matches. The format is everything after the first
        // colon, untrimmed, so "{recorded:HH:mm}" keeps "HH:mm" whole.
        const QString name = (colon < 0 ? inside : inside.left(colon)).trimmed();
        // The list is in PatternField's order, so the index found here is the enum value cast
        // below.
        const qsizetype index = patternFieldNames().indexOf(name);
        if (index < 0)
            return failed(QStringLiteral("{%1} is no field; the fields are %2")
                              .arg(name, patternFieldNames().join(QStringLiteral(", "))),
                          i, end - i + 1);
        PatternPart part{{}, PatternField(index), std::nullopt};
        // A format exists only when a colon was written. "{name}" has none, while "{name:}" has an
        // empty one that formatProblem rejects ("takes no format" for fields without a scope).
        if (colon >= 0) {
            part.format = inside.mid(colon + 1);
            const QString problem = formatProblem(*part.format, scopeOf(*part.field),
                                                  isRunningField(*part.field), name);
            if (!problem.isEmpty())
                return failed(problem, i, end - i + 1);
        }
        parsed.parts.append(part);
        i = end + 1;
    }
    return parsed;
}

} // namespace orvelle
