/*
 * Builds the encoder command that draws one preview frame. BuildPreview first checks both patterns
 * and resolves every stamp text as a run would. It then reads the source, or uses a generated grey
 * frame. It asks for one frame without audio, written to a PNG file or as PPM on standard output.
 * BuildPreviewCommand keeps only the command.
 */
#include "engine/PreviewCommand.h"

#include "engine/FilterEscaping.h"
#include "engine/FrameRateProbe.h"
#include "engine/FurtherStamps.h"
#include "engine/Placement.h"
#include "engine/StampCommand.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "platform/EncoderLocator.h"
#include "platform/Failure.h"
#include "platform/MediaInspector.h"

namespace orvelle {

namespace {

// The grey frame's size, also used for fitting the stamp and as the height when there is no
// source.
const QSize kNeutralFrame(1920, 1080);

} // namespace

std::optional<PreviewPlan> BuildPreview(const StampOptions& chosen,
                                        const std::optional<QString>& source,
                                        const QString& pngFile, ErrorReporter& reporter) {
    // With no encoder, nothing is checked or reported.
    const QString encoder = LocateEncoder();
    if (encoder.isEmpty())
        return std::nullopt;
    // Pattern problems throw before any text is resolved or any media read.
    if (const QString problem = StampPatternProblem(chosen); !problem.isEmpty())
        throw Failure(problem);
    if (const QString problem = FurtherStampsProblem(chosen.FurtherStamps); !problem.isEmpty())
        throw Failure(problem);
    // A copy, so the caller's options keep the text box's own text.
    StampOptions options = chosen;
    options.StampText = StampCombo(options.StampKind, options.ShowMilliseconds, options.StampText,
                                   false, source, reporter, QDateTime::currentDateTime(), QLocale(),
                                   options.ClockCorrectionSeconds);
    options.FurtherStamps =
        ResolveFurtherTexts(options.FurtherStamps, source, reporter, QDateTime::currentDateTime());
    // The line count comes from the resolved text, e.g. "a\nb" has 2 lines, so a bottom place
    // gives y=h-2*lh.
    const StampRunConstants run{encoder,
                                PlacementText(options.Position, StampLineCount(options.StampText)),
                                EscapeFontFile(FontFileFor(options.FontName)), options.FontSize};

    // The encoder reads nothing from the console and reports only errors.
    QStringList arguments = {QStringLiteral("-nostdin"), QStringLiteral("-v"),
                             QStringLiteral("error")};
    StampDrawing drawing;
    DrawnStamps further;
    // Matches the grey frame's r=25 when there is no source.
    QString frameRate = QStringLiteral("25");
    int height = kNeutralFrame.height();
    if (source) {
        const MediaFacts media = InspectMedia(*source);
        arguments += {QStringLiteral("-i"), *source};
        frameRate = GetFrameRateOfVideo(media, reporter);
        drawing = StampDrawingFor(options, *source, media);
        further = DrawFurtherStamps(options.FurtherStamps, *source, media);
        height = media.frameSize.height();
    } else {
        arguments += {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("color=c=gray:s=%1x%2:r=25")
                          .arg(kNeutralFrame.width())
                          .arg(kNeutralFrame.height())};
        drawing = TextStampDrawing(options, options.StampText);
        // Only the grey frame has the drawing fitted here, to 1920x1080.
        FitToFrame(drawing, options, kNeutralFrame);
        further = DrawFurtherStampsOnBlank(options.FurtherStamps, kNeutralFrame);
    }
    arguments +=
        {QStringLiteral("-vf"), StampFilter(run, options, drawing.spans, frameRate, further),
         QStringLiteral("-an"), QStringLiteral("-frames:v"), QStringLiteral("1")};
    // An empty name sends PPM to "-", standard output; otherwise -update 1 and -y overwrite the
    // single PNG file.
    if (pngFile.isEmpty())
        arguments += {QStringLiteral("-f"), QStringLiteral("image2pipe"), QStringLiteral("-c:v"),
                      QStringLiteral("ppm"), QStringLiteral("-")};
    else
        arguments += {QStringLiteral("-f"),      QStringLiteral("image2"),
                      QStringLiteral("-c:v"),    QStringLiteral("png"),
                      QStringLiteral("-update"), QStringLiteral("1"),
                      QStringLiteral("-y"),      pngFile};
    PreviewPlan plan{{encoder, arguments}, drawing.font, std::nullopt, drawing.shrink};
    // Set only for a size given as a percent of the frame.
    if (options.FontSizePercent > 0)
        plan.frameHeight = height;
    return plan;
}

std::optional<ProcessCommand> BuildPreviewCommand(const StampOptions& options,
                                                  const std::optional<QString>& source,
                                                  const QString& pngFile, ErrorReporter& reporter) {
    // Failures from BuildPreview pass through uncaught.
    const std::optional<PreviewPlan> plan = BuildPreview(options, source, pngFile, reporter);
    if (!plan)
        return std::nullopt;
    return plan->command;
}

} // namespace orvelle
