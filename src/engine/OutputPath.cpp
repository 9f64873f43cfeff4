#include "engine/OutputPath.h"

#include "platform/FileOps.h"

namespace orvelle {

QString StampedPathOf(const QString& path, PathStyle style) {
    const QString extension = ExtensionOf(path);
    // A point that stands in a folder name is no extension of the file: naming the output
    // from it would put the output in another folder.
    if (extension.isEmpty() || extension.contains(separatorOf(style)))
        return path + QStringLiteral("_Stamped");
    return CollapseBackslashes(StripExtension(path) + QStringLiteral("_Stamped.") + extension,
                               style);
}

QString OutputPathFor(const QString& source, bool saveToFolder, const QString& outputFolder,
                      PathStyle style) {
    const QString separator = separatorOf(style);
    const QString folder = saveToFolder ? outputFolder : FolderOf(source, style);
    const QString joined =
        CollapseBackslashes(folder + separator + FileNameOf(source, style), style);
    if (joined == source || IsSameFile(joined, source))
        return StampedPathOf(joined, style);
    return joined;
}

} // namespace orvelle
