#pragma once

#include <QString>

namespace orvelle {

// Which separator a path text uses. Windows style keeps the exact backslash rules
// (a leading run of backslashes is a network prefix); the host style on Linux uses "/".
enum class PathStyle { Windows, Posix };

constexpr PathStyle hostPathStyle() {
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

QChar separatorOf(PathStyle style);

// The text after the last separator; the whole path when it has none.
QString FileNameOf(const QString& path, PathStyle style = hostPathStyle());
// The text up to and including the last separator; empty when there is none.
QString FolderOf(const QString& path, PathStyle style = hostPathStyle());
// The text before the last "." of the whole path when that point stands after the first
// character; the path unchanged otherwise. A point in a folder name counts.
QString StripExtension(const QString& path);
// The text after the last "." of the whole path when it stands after the first character;
// empty otherwise.
QString ExtensionOf(const QString& path);
// Doubled separators become single ones in one left-to-right pass. A leading run of
// backslashes becomes exactly two in Windows style (a network prefix); in the host style a
// leading run of "/" becomes one, since there is no network prefix there.
QString CollapseBackslashes(const QString& path, PathStyle style = hostPathStyle());

} // namespace orvelle
