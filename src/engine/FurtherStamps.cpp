#include "engine/FurtherStamps.h"

#include "engine/PictureFile.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "platform/Failure.h"

namespace orvelle {

namespace {

// A picture stamp whose file is not chosen (or is gone) draws nothing until one is.
bool isUnchosenPicture(const FurtherStamp& stamp) {
    return stamp.kind == FurtherStamp::Picture && stamp.picture.File.isEmpty();
}

DrawnStamp pictureDrawing(const FurtherStamp& stamp, const QString& videoFormat) {
    if (const QString problem = PictureProblem(stamp.picture.File); !problem.isEmpty())
        throw Failure(problem);
    return {stamp, {}, PictureReaderOf(stamp.picture.File), videoFormat};
}

QString pixelFormatOf(const MediaFacts& media) {
    for (const StreamFacts& stream : media.streams)
        if (stream.index == media.videoStream)
            return stream.pixelFormat;
    return {};
}

// The pixel format of the frame a preview without a video draws on.
const QString kBlankFormat = QStringLiteral("yuv420p");

} // namespace

QList<FurtherStamp> ResolveFurtherTexts(QList<FurtherStamp> stamps,
                                        const std::optional<QString>& subject,
                                        ErrorReporter& reporter, const QDateTime& now,
                                        const QLocale& locale) {
    for (FurtherStamp& stamp : stamps) {
        if (stamp.kind != FurtherStamp::Text)
            continue;
        TextStamp& text = stamp.text;
        text.StampText = StampCombo(text.StampKind, text.ShowMilliseconds, text.StampText, false,
                                    subject, reporter, now, locale, text.ClockCorrectionSeconds);
    }
    return stamps;
}

DrawnStamps DrawFurtherStamps(const QList<FurtherStamp>& resolved, const QString& source,
                              const MediaFacts& media, const QLocale& locale) {
    DrawnStamps drawn;
    for (const FurtherStamp& stamp : resolved) {
        if (isUnchosenPicture(stamp))
            continue;
        if (stamp.kind == FurtherStamp::Picture)
            drawn.append(pictureDrawing(stamp, pixelFormatOf(media)));
        else
            drawn.append({stamp, StampSpansFor(stamp.text, source, media, locale), {}, {}});
    }
    return drawn;
}

DrawnStamps DrawFurtherStampsOnBlank(const QList<FurtherStamp>& resolved, const QSize& frame) {
    DrawnStamps drawn;
    for (const FurtherStamp& stamp : resolved) {
        if (isUnchosenPicture(stamp))
            continue;
        if (stamp.kind == FurtherStamp::Picture) {
            drawn.append(pictureDrawing(stamp, kBlankFormat));
            continue;
        }
        StampDrawing drawing = TextStampDrawing(stamp.text, stamp.text.StampText);
        FitToFrame(drawing, stamp.text, frame);
        drawn.append({stamp, drawing.spans, {}, {}});
    }
    return drawn;
}

QString FurtherStampsProblem(const QList<FurtherStamp>& stamps) {
    for (const FurtherStamp& stamp : stamps) {
        if (isUnchosenPicture(stamp))
            continue;
        if (stamp.kind == FurtherStamp::Picture) {
            if (const QString problem = PictureProblem(stamp.picture.File); !problem.isEmpty())
                return problem;
        } else if (const QString problem = StampPatternProblem(stamp.text); !problem.isEmpty()) {
            return QStringLiteral("the pattern cannot be drawn: ") + problem;
        }
    }
    return {};
}

} // namespace orvelle
