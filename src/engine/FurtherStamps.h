#pragma once

#include "engine/StampOptions.h"
#include "engine/StampSpan.h"
#include "platform/MediaInspector.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>

#include <optional>

namespace orvelle {

class ErrorReporter;

// A further stamp ready to draw on one file: a text stamp and its spans, or a picture, the
// encoder's reader for it and the video's pixel format, which the frames keep under it.
struct DrawnStamp {
    FurtherStamp stamp;
    StampSpans spans;
    QString pictureReader;
    QString videoFormat;
};

using DrawnStamps = QList<DrawnStamp>;

// `stamps` with each text stamp's text resolved for `subject` as the first stamp's is
// (`StampCombo`).
QList<FurtherStamp> ResolveFurtherTexts(QList<FurtherStamp> stamps,
                                        const std::optional<QString>& subject,
                                        ErrorReporter& reporter, const QDateTime& now,
                                        const QLocale& locale = QLocale());

// A picture stamp without a file draws nothing, here and below.

// What each of the resolved stamps draws on `source`, whose facts are `media`, as
// `StampDrawingFor` has it for the first stamp. Throws a `Failure` with the reason when a
// pattern cannot be had for this file or a picture cannot be read.
DrawnStamps DrawFurtherStamps(const QList<FurtherStamp>& resolved, const QString& source,
                              const MediaFacts& media, const QLocale& locale = QLocale());

// The same on a frame of no file of `frame`'s size: each text as it stands.
DrawnStamps DrawFurtherStampsOnBlank(const QList<FurtherStamp>& resolved, const QSize& frame);

// Why one of the stamps cannot be drawn on any file ("the pattern cannot be drawn: ...", "the
// picture ... does not exist"); empty when every one can.
QString FurtherStampsProblem(const QList<FurtherStamp>& stamps);

} // namespace orvelle
