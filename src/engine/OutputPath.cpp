#include "engine/OutputPath.h"

#include "platform/FileOps.h"

namespace orvelle {

QString JoinedOutputPath(const QString& source, bool saveToFolder, const QString& outputFolder,
                         PathStyle style) {
    const QString folder = saveToFolder ? outputFolder : FolderOf(source, style);
    return CollapseBackslashes(folder + separatorOf(style) + FileNameOf(source, style), style);
}

QString StampedPathOf(const QString& path, int number, PathStyle style) {
    const QString mark =
        number < 2 ? QStringLiteral("_Stamped") : QStringLiteral("_Stamped_%1").arg(number);
    const QString extension = ExtensionOf(path);
    // A point that stands in a folder name is no extension of the file: naming the output
    // from it would put the output in another folder.
    if (extension.isEmpty() || extension.contains(separatorOf(style)))
        return path + mark;
    return CollapseBackslashes(StripExtension(path) + mark + QLatin1Char('.') + extension, style);
}

QString OutputPathFor(const QString& source, bool saveToFolder, const QString& outputFolder,
                      PathStyle style) {
    const QString joined = JoinedOutputPath(source, saveToFolder, outputFolder, style);
    if (joined == source || IsSameFile(joined, source))
        return StampedPathOf(joined, 1, style);
    return joined;
}

} // namespace orvelle
