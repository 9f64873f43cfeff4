#include "engine/FurtherStamps.h"

#include "engine/PictureFile.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "platform/Failure.h"
#include "platform/SvgPicture.h"

namespace orvelle {

namespace {

// A picture stamp whose file is not chosen (or is gone) draws nothing until one is.
bool isUnchosenPicture(const FurtherStamp& stamp) {
    return stamp.kind == FurtherStamp::Picture && stamp.picture.File.isEmpty();
}

// The size a picture of `own` size is drawn at on `frame`: `percent` of its height tall,
// narrowed to its width, the shape kept, as the overlay's own scaling has it.
QSize pictureSizeOn(const QSize& own, const QSize& frame, double percent) {
    const double factor =
        qMin(frame.height() * percent / 100 / own.height(), double(frame.width()) / own.width());
    return {qMax(1, int(own.width() * factor)), qMax(1, int(own.height() * factor))};
}

// `frame` is the size the video's frames have in the filters.
DrawnStamp pictureDrawing(FurtherStamp stamp, const QString& videoFormat, const QSize& frame) {
    if (const QString problem = PictureProblem(stamp.picture.File); !problem.isEmpty())
        throw Failure(problem);
    // The encoder reads no SVG: the drawing is drawn at the size it takes on this video, once.
    if (IsSvgFile(stamp.picture.File)) {
        const QSize size =
            pictureSizeOn(SvgSize(stamp.picture.File), frame, stamp.picture.SizePercent);
        stamp.picture.File = SvgAsPicture(stamp.picture.File, size);
    }
    return {stamp, {}, PictureReaderOf(stamp.picture.File), videoFormat};
}

const StreamFacts* videoStreamOf(const MediaFacts& media) {
    for (const StreamFacts& stream : media.streams)
        if (stream.index == media.videoStream)
            return &stream;
    return nullptr;
}

// The frames' size in the filters, which see a turned picture upright.
QSize filteredFrameSize(const MediaFacts& media) {
    const StreamFacts* video = videoStreamOf(media);
    return video && video->turnedQuarter ? media.frameSize.transposed() : media.frameSize;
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
        const StreamFacts* video = videoStreamOf(media);
        if (stamp.kind == FurtherStamp::Picture)
            drawn.append(pictureDrawing(stamp, video ? video->pixelFormat : QString(),
                                        filteredFrameSize(media)));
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
            drawn.append(pictureDrawing(stamp, kBlankFormat, frame));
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
