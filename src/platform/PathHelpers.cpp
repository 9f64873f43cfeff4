/*
 * Splits path text into folder, name and extension by finding the last separator or point, and
 * collapses doubled separators; the path style picks the separator.
 */
#include "platform/PathHelpers.h"

namespace orvelle {

namespace {

int lastPointAfterFirstCharacter(const QString& path) {
    const int point = path.lastIndexOf(QLatin1Char('.'));
    // A point at index 0, as in ".profile", is not an extension, so -1 says there is none.
    return point >= 1 ? point : -1;
}

QString collapsePairs(QStringView text, QChar separator) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text[i]);
        // Skipping the second of a pair turns a run of three into two: "a///b" becomes "a//b".
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}

} // namespace

QChar separatorOf(PathStyle style) {
    return style == PathStyle::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

QString FileNameOf(const QString& path, PathStyle style) {
    // With no separator lastIndexOf gives -1, so mid(0) keeps the whole path; in FolderOf, left(0)
    // gives empty.
    return path.mid(path.lastIndexOf(separatorOf(style)) + 1);
}

QString FolderOf(const QString& path, PathStyle style) {
    return path.left(path.lastIndexOf(separatorOf(style)) + 1);
}

QString StripExtension(const QString& path) {
    const int point = lastPointAfterFirstCharacter(path);
    return point < 0 ? path : path.left(point);
}

QString ExtensionOf(const QString& path) {
    const int point = lastPointAfterFirstCharacter(path);
    return point < 0 ? QString() : path.mid(point + 1);
}

QString CollapseBackslashes(const QString& path, PathStyle style) {
    const QChar separator = separatorOf(style);
    if (!path.startsWith(separator))
        return collapsePairs(path, separator);
    qsizetype rest = 1;
    // The whole leading run is replaced by the prefix, not collapsed in pairs: four leading
    // backslashes become two, and "////x" becomes "/x".
    while (rest < path.size() && path[rest] == separator)
        ++rest;
    const QString prefix =
        style == PathStyle::Windows ? QStringLiteral("\\\\") : QStringLiteral("/");
    return prefix + collapsePairs(QStringView(path).mid(rest), separator);
}

} // namespace orvelle
