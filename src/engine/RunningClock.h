#pragma once

#include "engine/ClockPattern.h"
#include "engine/StampSpan.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStringList>

#include <optional>

namespace orvelle {

// A clock that runs with the video, drawn by the encoder's own per-frame expansion.
//
// A frame t seconds into the video shows the moment start + floor(t * 1000 + 0.001)
// milliseconds: whole milliseconds as a clock counts them, with a microsecond's allowance so
// that a frame exactly on a millisecond is not pushed back by rounding. The numbers are
// worked out per frame by the filter; the date, the AM/PM designator and the offset from UTC
// change only at local midnight, noon and the zone's own changes (summer time), so the video
// is cut into spans at those moments, each drawn with its own fixed parts.
class RunningClock {
public:
    // `start`: when the first frame was recorded (the elapsed face needs none). `lengthMs`: how
    // long the video runs, where known; the spans are prepared that far.
    RunningClock(ClockFace face, bool milliseconds, const QLocale& locale,
                 const QDateTime& start = {}, std::optional<qint64> lengthMs = std::nullopt);
    // A clock of any pieces: fixed text, the recording's date and time from `start` (needed
    // when a piece reads the recording's clock), the time since the first frame, the frame's
    // number.
    RunningClock(QList<ClockPiece> pieces, const QLocale& locale, const QDateTime& start = {},
                 std::optional<qint64> lengthMs = std::nullopt);

    // The text of frame number `frame`, `elapsedMs` milliseconds after the first.
    QString textAt(qint64 elapsedMs, qint64 frame = 0) const;
    // The drawtext texts, one per span of the video.
    StampSpans spans() const;
    // The fixed text of every span: what the clock draws besides its digits.
    QString characters() const;
    // Each span's text with every number at as many digits as it can reach (written as
    // zeros), so that the widest frame of the video is among them.
    QStringList widestTexts() const;

private:
    // A stretch of the video over which only the numbers change. At `elapsed` milliseconds
    // into it the clock reads `base + elapsed` milliseconds since its own local midnight.
    struct Span {
        qint64 from = 0;
        qint64 base = 0;
        QDate date;
        bool afternoon = false;
        QString expansion;
    };

    void addSpan(Span span);
    QString expansionOf(const Span& span) const;
    QString fixedPartOf(const ClockPiece& piece, const Span& span) const;

    // The most digits a number piece shows over the video.
    int mostDigits(const ClockPiece& piece) const;

    QList<ClockPiece> m_pieces;
    QLocale m_locale;
    std::optional<qint64> m_lengthMs;
    QList<Span> m_spans;
};

} // namespace orvelle
