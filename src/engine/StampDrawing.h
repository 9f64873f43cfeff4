#pragma once

#include "engine/StampOptions.h"
#include "engine/StampSpan.h"
#include "platform/FontLocator.h"
#include "platform/MediaInspector.h"

#include <QLocale>
#include <QString>

namespace orvelle {

// What the encoder draws on one source, and in which font.
struct StampDrawing {
    StampSpans spans;
    // Every character the stamp can show, for the choice of font.
    QString characters;
    FontMatch font;
};

// What the encoder draws on `source`: for a running kind the clock of its recording (known
// from `media`, the source's facts), span by span; for a pattern of one's own its fields read
// from the file; otherwise, and when a running kind's clock cannot be had, the stamp text as
// it stands. The font is the chosen one, or one that has the characters it lacks. Throws a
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
