/*
 * Checks picture stamp files. PictureReaderOf names the encoder's reader from the file's first
 * bytes. PictureProblem tests, in order, existence, readability, SVG, and a known header, and
 * stops at the first problem.
 */
#include "engine/PictureFile.h"

#include "platform/SvgPicture.h"

#include <QFile>
#include <QFileInfo>

namespace orvelle {

namespace {

QString readerForHeader(const QByteArray& head) {
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png_pipe");
    if (head.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpeg_pipe");
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QStringLiteral("webp_pipe");
    return {};
}

} // namespace

QString PictureReaderOf(const QString& path) {
    QFile file(path);
    // A folder or an unopenable file gives no reader.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // Twelve bytes reach the WebP mark at offsets 8 to 11; a shorter file fails every test.
    return readerForHeader(file.read(12));
}

QString PictureProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("the picture %1 does not exist").arg(path);
    if (!info.isFile() || !QFile(path).open(QIODevice::ReadOnly))
        return QStringLiteral("the picture %1 cannot be read").arg(path);
    // SVG comes before the header test, and its answer is final.
    if (IsSvgFile(path))
        return SvgProblem(path);
    if (PictureReaderOf(path).isEmpty())
        return QStringLiteral("%1 is no PNG, JPEG, WebP or SVG picture").arg(path);
    return {};
}

} // namespace orvelle
