#include "engine/PictureOverlay.h"

#include "engine/FilterEscaping.h"
#include "engine/Placement.h"

#include <QFileInfo>
#include <QMap>

namespace orvelle {

namespace {

// scale2ref's size for the picture: `percent` of the video's height tall, unless that is wider
// than the video, then as wide as the video; the picture's own shape is kept. In scale2ref
// main_w and main_h are the picture's size and iw and ih the video's.
QString scaledSize(double percent) {
    const QString factor =
        QStringLiteral("min(ih*%1/100/main_h,iw/main_w)").arg(QString::number(percent));
    return QStringLiteral("w=%1:h=%2")
        .arg(escapeForFilterGraph(QStringLiteral("max(1,trunc(main_w*%1))").arg(factor)),
             escapeForFilterGraph(QStringLiteral("max(1,trunc(main_h*%1))").arg(factor)));
}

// The overlay's own mode for frames of `videoFormat`, so that it blends in the video's format;
// "auto" hands its frames to the filter in RGB and back, which costs more than the rest of
// the graph, so it is left to formats no mode takes.
QString overlayMode(const QString& videoFormat) {
    static const QMap<QString, QString> modes = {
        {QStringLiteral("yuv420p"), QStringLiteral("yuv420")},
        {QStringLiteral("yuvj420p"), QStringLiteral("yuv420")},
        {QStringLiteral("yuv420p10le"), QStringLiteral("yuv420p10")},
        {QStringLiteral("yuv422p"), QStringLiteral("yuv422")},
        {QStringLiteral("yuvj422p"), QStringLiteral("yuv422")},
        {QStringLiteral("yuv422p10le"), QStringLiteral("yuv422p10")},
        {QStringLiteral("yuv444p"), QStringLiteral("yuv444")},
        {QStringLiteral("yuvj444p"), QStringLiteral("yuv444")},
        {QStringLiteral("gbrp"), QStringLiteral("gbrp")},
        {QStringLiteral("rgb24"), QStringLiteral("rgb")},
        {QStringLiteral("bgr24"), QStringLiteral("rgb")},
        {QStringLiteral("rgba"), QStringLiteral("rgb")},
        {QStringLiteral("bgra"), QStringLiteral("rgb")},
    };
    return modes.value(videoFormat, QStringLiteral("auto"));
}

} // namespace

QString WithPictureOverlay(const QString& graph, const PictureStamp& picture, const QString& reader,
                           const QString& videoFormat, int number) {
    const QString n = QString::number(number);
    const QString base = QStringLiteral("[stamped") + n + QLatin1Char(']');
    const QString read = QStringLiteral("[picture") + n + QLatin1Char(']');
    const QString scaled = QStringLiteral("[scaled") + n + QLatin1Char(']');
    const QString video = QStringLiteral("[video") + n + QLatin1Char(']');
    // An absolute path: the reader never takes the part before a colon for a protocol.
    const QString file =
        escapeForFilterGraph(escapeForOptionValue(QFileInfo(picture.File).absoluteFilePath()));
    QString text = graph + base + QStringLiteral(";movie=filename=") + file +
                   QStringLiteral(":f=") + reader + QStringLiteral(",format=rgba");
    if (picture.OpacityPercent < 100)
        text += QStringLiteral(",colorchannelmixer=aa=") +
                QString::number(qBound(0, picture.OpacityPercent, 100) / 100.0);
    text += read + QLatin1Char(';') + read + base + QStringLiteral("scale2ref=") +
            scaledSize(picture.SizePercent) + scaled + video + QLatin1Char(';') + video + scaled +
            QStringLiteral("overlay=format=") + overlayMode(videoFormat) +
            PicturePlacementText(picture.Position);
    if (!videoFormat.isEmpty())
        text += QStringLiteral(",format=") + videoFormat;
    return text;
}

} // namespace orvelle
