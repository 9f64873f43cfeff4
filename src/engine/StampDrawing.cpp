/*
 * Builds what the encoder draws for one text stamp on one video: the drawtext spans, the
 * characters the font must cover, the texts to measure, and whether digits change per frame.
 * drawingOf chooses a pattern, a running clock face or plain text. StampDrawingFor then picks a
 * font for those characters and shrinks the size until every widest text fits the frame. useFont
 * must run before FitToFrame, which measures with drawing.font.file.
 */
#include "engine/StampDrawing.h"

#include "engine/FilterEscaping.h"
#include "engine/PatternPieces.h"
#include "engine/RecordingStart.h"
#include "engine/StampFit.h"
#include "engine/StampPattern.h"
#include "engine/StampTextResolver.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

// The digits cover every number a running clock draws.
const QString kDigits = QStringLiteral("0123456789");

StampDrawing clockDrawing(const RunningClock& clock) {
    // The digits are added because the fixed parts alone do not show which numbers the clock will
    // draw. true marks running digits, so the fit measures each text with its widest digits.
    return {clock.spans(), clock.characters() + kDigits, {}, clock.widestTexts(), true, {}};
}

StampDrawing textDrawing(const QString& text) {
    // One span with no enable condition, so the text is drawn on every frame.
    return {{{EscapeStampText(text), {}, {}}}, text, {}, {text}, false, {}};
}

void useFont(StampDrawing& drawing, const TextStamp& options) {
    drawing.font = FontForText(options.FontName, drawing.characters);
    const QString fontFile = EscapeFontFile(drawing.font.file);
    for (StampSpan& span : drawing.spans)
        span.escapedFontFile = fontFile;
}

StampDrawing patternDrawing(const TextStamp& options, const QString& source,
                            const MediaFacts& media, const QLocale& locale) {
    const ParsedPattern pattern = parseStampPattern(options.StampText);
    if (!pattern.ok())
        throw Failure(pattern.problem);
    const std::optional<qint64> length = lengthMsOf(media);
    const QList<ClockPiece> pieces =
        patternPieces(pattern, patternSubjectOf(source, length), options.ShowMilliseconds, locale);
    const bool fixed = std::all_of(pieces.begin(), pieces.end(), [](const ClockPiece& piece) {
        return piece.kind == ClockPiece::Text;
    });
    // A pattern made only of text draws no numbers and needs no clock; an empty piece list draws
    // empty text.
    if (fixed)
        return textDrawing(pieces.isEmpty() ? QString() : pieces.first().text);
    // Pieces that count only time since the first frame or frame numbers need no recording start,
    // so none is looked up.
    if (!readsRecordingClock(pieces))
        return clockDrawing(RunningClock(pieces, locale));
    const std::optional<QDateTime> start =
        recordingStartOf(source, media, options.ClockCorrectionSeconds);
    // A pattern that reads the recording's clock fails the file here rather than drawing a wrong
    // time.
    if (!start)
        throw Failure(QStringLiteral("the recording time of %1 is not known").arg(source));
    return clockDrawing(RunningClock(pieces, locale, *start, length));
}

StampDrawing drawingOf(const TextStamp& options, const QString& source, const MediaFacts& media,
                       const QLocale& locale) {
    if (options.StampKind == kPatternKind)
        return patternDrawing(options, source, media, locale);
    // When clockOfFile gives nothing because the start is unknown, the stamp falls back to its
    // text as written; a pattern would fail instead.
    if (const std::optional<ClockFace> face = clockFaceOf(options.StampKind))
        if (const std::optional<RunningClock> clock =
                clockOfFile(*face, options.ShowMilliseconds, source, media, locale,
                            options.ClockCorrectionSeconds))
            return clockDrawing(*clock);
    return textDrawing(options.StampText);
}

} // namespace

StampDrawing TextStampDrawing(const TextStamp& options, const QString& text) {
    StampDrawing drawing = textDrawing(text);
    useFont(drawing, options);
    return drawing;
}

void FitToFrame(StampDrawing& drawing, const TextStamp& options, const QSize& frame) {
    if (!frame.isValid() || frame.isEmpty())
        return;
    // The filter rounds the share of the height to whole pixels.
    const int chosen = options.FontSizePercent > 0
                           ? int(std::lround(options.FontSizePercent * frame.height() / 100))
                           : options.FontSize;
    int fitted = chosen;
    for (const QString& text : std::as_const(drawing.widestTexts))
        fitted = std::min(
            fitted,
            FittedFontSize(drawing.runningDigits ? WithWidestDigits(text, drawing.font.file) : text,
                           drawing.font.file, chosen, frame));
    // When everything fits at the chosen size, fittedSize stays unset, so DrawTextFilter keeps
    // FontSizeOption, including its per-frame height expression.
    if (fitted >= chosen)
        return;
    for (StampSpan& span : drawing.spans)
        span.fittedSize = fitted;
    drawing.shrink = StampShrink{chosen, fitted, frame};
}

StampDrawing StampDrawingFor(const TextStamp& options, const QString& source,
                             const MediaFacts& media, const QLocale& locale) {
    StampDrawing drawing = drawingOf(options, source, media, locale);
    useFont(drawing, options);
    // The encoder's filters see a picture shown turned a quarter as it is shown.
    const bool turned = media.videoStream >= 0 && media.videoStream < media.streams.size() &&
                        media.streams[media.videoStream].turnedQuarter;
    FitToFrame(drawing, options, turned ? media.frameSize.transposed() : media.frameSize);
    return drawing;
}

StampSpans StampSpansFor(const TextStamp& options, const QString& source, const MediaFacts& media,
                         const QLocale& locale) {
    return StampDrawingFor(options, source, media, locale).spans;
}

QString StampPatternProblem(const TextStamp& options) {
    // Only pattern stamps are parsed, so other kinds always report no problem.
    if (options.StampKind != kPatternKind)
        return {};
    return parseStampPattern(options.StampText).problem;
}

} // namespace orvelle
