#include "engine/PreviewCommand.h"

#include "engine/FilterEscaping.h"
#include "engine/FrameRateProbe.h"
#include "engine/Placement.h"
#include "engine/StampCommand.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "platform/EncoderLocator.h"
#include "platform/FontLocator.h"
#include "platform/MediaInspector.h"

namespace orvelle {

std::optional<ProcessCommand> BuildPreviewCommand(const StampOptions& chosen,
                                                  const std::optional<QString>& source,
                                                  const QString& pngFile, ErrorReporter& reporter) {
    const QString encoder = LocateEncoder();
    if (encoder.isEmpty())
        return std::nullopt;
    StampOptions options = chosen;
    options.StampText = StampCombo(options.StampKind, options.ShowMilliseconds, options.StampText,
                                   false, source, reporter);
    const StampRunConstants run{encoder, PlacementText(options.Position),
                                EscapeFontFile(FontFileFor(options.FontName)), options.FontSize};

    QStringList arguments = {QStringLiteral("-nostdin"), QStringLiteral("-v"),
                             QStringLiteral("error")};
    StampSpans spans;
    QString frameRate = QStringLiteral("25");
    bool padToEven = false;
    if (source) {
        const MediaFacts media = InspectMedia(*source);
        arguments += {QStringLiteral("-i"), *source};
        frameRate = GetFrameRateOfVideo(media, reporter);
        spans = StampSpansFor(options, *source, media);
        padToEven = media.frameSize.width() % 2 != 0 || media.frameSize.height() % 2 != 0;
    } else {
        arguments += {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("color=c=gray:s=1920x1080:r=25")};
        spans = {{EscapeStampText(options.StampText), {}}};
    }
    arguments += {QStringLiteral("-vf"), StampFilter(run, options, spans, frameRate, padToEven),
                  QStringLiteral("-an"), QStringLiteral("-frames:v"), QStringLiteral("1")};
    if (pngFile.isEmpty())
        arguments += {QStringLiteral("-f"), QStringLiteral("image2pipe"), QStringLiteral("-c:v"),
                      QStringLiteral("ppm"), QStringLiteral("-")};
    else
        arguments += {QStringLiteral("-f"),      QStringLiteral("image2"),
                      QStringLiteral("-c:v"),    QStringLiteral("png"),
                      QStringLiteral("-update"), QStringLiteral("1"),
                      QStringLiteral("-y"),      pngFile};
    return ProcessCommand{encoder, arguments};
}

} // namespace orvelle
