#include "engine/RunningClock.h"

#include "engine/FilterEscaping.h"
#include "engine/LocaleFormats.h"

#include <algorithm>

namespace orvelle {

namespace {

constexpr qint64 kHalfDay = 12 * 3600 * 1000;
constexpr qint64 kDay = 2 * kHalfDay;
// Where the length is not known the clock is prepared for a day, and an hour past a known
// length in case the container's length falls short of the frames; it is never prepared
// for more than a week, so a wrong length cannot make the filter huge.
constexpr qint64 kUnknownLength = kDay;
constexpr qint64 kPastTheLength = 3600 * 1000;
constexpr qint64 kLongestPrepared = 7 * kDay;

// The filter's count of whole milliseconds since the first frame; the same text in every
// expression, so that the numbers and the span limits agree to the last bit.
const QString kElapsed = QStringLiteral("t*1000+0.001");

qint64 floorDiv(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    return quotient - ((value % divisor != 0) && ((value < 0) != (divisor < 0)) ? 1 : 0);
}

qint64 floorMod(qint64 value, qint64 divisor) {
    return value - floorDiv(value, divisor) * divisor;
}

qint64 offsetAt(qint64 utcMs) {
    return qint64(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc()) * 1000;
}

// The first instant after `from`, up to `to`, at which the local offset differs from the one
// in force at `from`; `to` is such an instant.
qint64 nextOffsetChange(qint64 from, qint64 to) {
    const qint64 offset = offsetAt(from);
    while (to - from > 1) {
        const qint64 middle = from + (to - from) / 2;
        if (offsetAt(middle) == offset)
            from = middle;
        else
            to = middle;
    }
    return to;
}

qint64 numberValue(ClockPiece::Kind kind, qint64 sinceMidnight) {
    switch (kind) {
    case ClockPiece::Hours:
        return floorDiv(sinceMidnight, 3600000);
    case ClockPiece::Hours12:
        return floorMod(floorDiv(sinceMidnight, 3600000) + 11, 12) + 1;
    case ClockPiece::Minutes:
        return floorMod(floorDiv(sinceMidnight, 60000), 60);
    case ClockPiece::Seconds:
        return floorMod(floorDiv(sinceMidnight, 1000), 60);
    default:
        return floorMod(sinceMidnight, 1000);
    }
}

// The same numbers as the filter's expression language computes them, from `x`.
QString numberExpression(ClockPiece::Kind kind, const QString& x) {
    switch (kind) {
    case ClockPiece::Hours:
        return QStringLiteral("floor(%1/3600000)").arg(x);
    case ClockPiece::Hours12:
        return QStringLiteral("mod(floor(%1/3600000)+11,12)+1").arg(x);
    case ClockPiece::Minutes:
        return QStringLiteral("mod(floor(%1/60000),60)").arg(x);
    case ClockPiece::Seconds:
        return QStringLiteral("mod(floor(%1/1000),60)").arg(x);
    default:
        return QStringLiteral("mod(%1,1000)").arg(x);
    }
}

QString sinceMidnightExpression(qint64 base) {
    const QString elapsed = QStringLiteral("floor(%1)").arg(kElapsed);
    if (base == 0)
        return elapsed;
    return QStringLiteral("(%1%2%3)")
        .arg(elapsed, base < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(qAbs(base));
}

// A frame's number where the video's length is not known: about two days at 30 frames a
// second.
constexpr qint64 kMostFramesUnknown = 9999999;
// Frames per second that no camera's video goes past, for the most a frame's number reaches.
constexpr qint64 kMostFramesPerSecond = 240;

int digitsOf(qint64 value) {
    return int(QString::number(std::max<qint64>(0, value)).size());
}

// A value of a drawtext option, as it goes into the filter chain.
QString escapedOptionValue(const QString& value) {
    return escapeForFilterGraph(escapeForOptionValue(value));
}

} // namespace

RunningClock::RunningClock(ClockFace face, bool milliseconds, const QLocale& locale,
                           const QDateTime& start, std::optional<qint64> lengthMs)
    : RunningClock(clockPieces(face, milliseconds, locale), locale, start, lengthMs) {}

RunningClock::RunningClock(QList<ClockPiece> pieces, const QLocale& locale, const QDateTime& start,
                           std::optional<qint64> lengthMs)
    : m_pieces(std::move(pieces)), m_locale(locale), m_lengthMs(lengthMs) {
    if (!readsRecordingClock(m_pieces)) {
        addSpan({});
        return;
    }
    const qint64 first = start.toMSecsSinceEpoch();
    const qint64 prepared =
        std::min(lengthMs ? *lengthMs + kPastTheLength : kUnknownLength, kLongestPrepared);
    for (qint64 elapsed = 0; elapsed == 0 || elapsed <= prepared;) {
        const qint64 now = first + elapsed;
        const qint64 offset = offsetAt(now);
        const qint64 local = now + offset;
        const qint64 midnight = floorDiv(local, kDay) * kDay;
        addSpan({elapsed,
                 first + offset - midnight,
                 QDate(1970, 1, 1).addDays(floorDiv(local, kDay)),
                 local - midnight >= kHalfDay,
                 {}});
        qint64 next = floorDiv(local, kHalfDay) * kHalfDay + kHalfDay - offset;
        if (offsetAt(next) != offset)
            next = nextOffsetChange(now, next);
        elapsed = next - first;
    }
}

void RunningClock::addSpan(Span span) {
    span.expansion = expansionOf(span);
    // Noon changes nothing on a 24-hour clock without a date: the span goes on.
    if (!m_spans.isEmpty() && m_spans.last().expansion == span.expansion)
        return;
    m_spans.append(span);
}

QString RunningClock::fixedPartOf(const ClockPiece& piece, const Span& span) const {
    switch (piece.kind) {
    case ClockPiece::Text:
        return piece.text;
    case ClockPiece::Date:
        return piece.text.isEmpty() ? shortDateText(span.date, m_locale)
                                    : m_locale.toString(span.date, piece.text);
    case ClockPiece::Designator:
        return designatorText(piece, span.afternoon, m_locale);
    default:
        return {};
    }
}

QString RunningClock::expansionOf(const Span& span) const {
    // Fixed parts are escaped for the expansion; the numbers are expansion directives.
    QString text;
    for (const ClockPiece& piece : m_pieces) {
        if (piece.kind < ClockPiece::Hours) {
            text += escapeForExpansion(fixedPartOf(piece, span));
            continue;
        }
        const QString number =
            piece.kind == ClockPiece::Frame
                ? QStringLiteral("n")
                : numberExpression(piece.kind,
                                   sinceMidnightExpression(piece.sinceFirstFrame ? 0 : span.base));
        text += QStringLiteral("%{eif:") + number + QStringLiteral(":d");
        if (piece.width > 1)
            text += QStringLiteral(":") + QString::number(piece.width);
        text += QStringLiteral("}");
    }
    return text;
}

QString RunningClock::textAt(qint64 elapsedMs, qint64 frame) const {
    const Span* span = &m_spans.first();
    for (const Span& candidate : m_spans)
        if (candidate.from <= elapsedMs)
            span = &candidate;
    QString text;
    for (const ClockPiece& piece : m_pieces) {
        if (piece.kind < ClockPiece::Hours) {
            text += fixedPartOf(piece, *span);
            continue;
        }
        const qint64 value =
            piece.kind == ClockPiece::Frame
                ? frame
                : numberValue(piece.kind, (piece.sinceFirstFrame ? 0 : span->base) + elapsedMs);
        text += QStringLiteral("%1").arg(value, piece.width, 10, QLatin1Char('0'));
    }
    return text;
}

StampSpans RunningClock::spans() const {
    StampSpans spans;
    for (qsizetype i = 0; i < m_spans.size(); ++i) {
        QStringList limits;
        if (i > 0)
            limits.append(QStringLiteral("gte(%1,%2)").arg(kElapsed).arg(m_spans[i].from));
        if (i + 1 < m_spans.size())
            limits.append(QStringLiteral("lt(%1,%2)").arg(kElapsed).arg(m_spans[i + 1].from));
        spans.append({escapedOptionValue(m_spans[i].expansion),
                      escapedOptionValue(limits.join(QLatin1Char('*'))),
                      {}});
    }
    return spans;
}

int RunningClock::mostDigits(const ClockPiece& piece) const {
    switch (piece.kind) {
    case ClockPiece::Hours:
        return piece.sinceFirstFrame ? digitsOf(m_lengthMs.value_or(kLongestPrepared) / 3600000)
                                     : 2;
    case ClockPiece::Frame:
        return digitsOf(m_lengthMs ? *m_lengthMs * kMostFramesPerSecond / 1000
                                   : kMostFramesUnknown);
    case ClockPiece::Milliseconds:
        return 3;
    default:
        return 2;
    }
}

QStringList RunningClock::widestTexts() const {
    QStringList texts;
    for (const Span& span : m_spans) {
        QString text;
        for (const ClockPiece& piece : m_pieces)
            text += piece.kind < ClockPiece::Hours
                        ? fixedPartOf(piece, span)
                        : QString(std::max(piece.width, mostDigits(piece)), QLatin1Char('0'));
        texts.append(text);
    }
    return texts;
}

QString RunningClock::characters() const {
    QString text;
    for (const Span& span : m_spans)
        for (const ClockPiece& piece : m_pieces)
            if (piece.kind < ClockPiece::Hours)
                text += fixedPartOf(piece, span);
    return text;
}

} // namespace orvelle
