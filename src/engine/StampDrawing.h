#pragma once

#include "engine/StampOptions.h"
#include "engine/StampSpan.h"
#include "platform/FontLocator.h"
#include "platform/MediaInspector.h"

#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

// A stamp drawn smaller than chosen, so that it stays inside the frame.
struct StampShrink {
    int chosenSize = 0;
    int fittedSize = 0;
    QSize frame;
};

// What the encoder draws on one source, and in which font.
struct StampDrawing {
    StampSpans spans;
    // Every character the stamp can show, for the choice of font.
    QString characters;
    FontMatch font;
    // The texts the stamp shows at their widest; a clock's digits are any, so each counts at
    // the font's widest.
    QStringList widestTexts;
    bool runningDigits = false;
    std::optional<StampShrink> shrink = std::nullopt;
};

// The drawing of a fixed text in the options' font (one that has its characters).
StampDrawing TextStampDrawing(const TextStamp& options, const QString& text);

// Keeps the stamp inside a frame of `frame`: where its widest text does not fit at the chosen
// size (points, or the share of the frame's height), every span is drawn at the largest size
// that fits, and the drawing says so.
void FitToFrame(StampDrawing& drawing, const TextStamp& options, const QSize& frame);

// What the encoder draws on `source`, kept inside its frame: for a running kind the clock of its
// recording (known from `media`, the source's facts), span by span; for a pattern of one's own its
// fields read from the file; otherwise, and when a running kind's clock cannot be had, the stamp
// text as it stands. The font is the chosen one, or one that has the characters it lacks. Throws a
// `Failure` with the reason when a pattern cannot be drawn on this file.
StampDrawing StampDrawingFor(const TextStamp& options, const QString& source,
                             const MediaFacts& media, const QLocale& locale = QLocale());

// The spans of `StampDrawingFor`.
StampSpans StampSpansFor(const TextStamp& options, const QString& source, const MediaFacts& media,
                         const QLocale& locale = QLocale());

// Why the options' pattern cannot be drawn on any file; empty when they hold no pattern or
// a good one.
QString StampPatternProblem(const TextStamp& options);

} // namespace orvelle
