#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace orvelle {

// What the three running stamp kinds show on each frame.
enum class ClockFace {
    TimeOfDay,   // the time at which the frame was recorded
    DateAndTime, // the same, after the date
    Elapsed,     // hours, minutes and seconds since the first frame
};

// One piece of a clock's text. Numbers change from frame to frame; the date and the AM/PM
// designator only from one part of a recording to the next.
struct ClockPiece {
    enum Kind { Text, Date, Designator, Hours, Hours12, Minutes, Seconds, Milliseconds, Frame };

    Kind kind = Text;
    // Text: the text itself. Date: the date format's code ("yyyy", "MMMM", "dd"; empty for
    // the locale's short date). Designator: its letter case as the format wrote it ("AP"
    // upper, "ap" lower, "Ap" or "aP" as the locale writes it).
    QString text;
    // Numbers: the least count of digits, with leading zeros.
    int width = 1;
    // Numbers: counted from the first frame (hours without end) rather than read from the
    // recording's clock.
    bool sinceFirstFrame = false;

    bool operator==(const ClockPiece& other) const {
        return kind == other.kind && text == other.text && width == other.width &&
               sinceFirstFrame == other.sinceFirstFrame;
    }
};

// The pieces of a date and time format in Qt's notation (d to dddd, M to MMMM, yy, yyyy, h,
// hh, H, HH, m, mm, s, ss, z, zzz, AP, ap, Ap, A, a, quoted text); "h" counts to 12 when the
// format has a designator. Time zone letters are left out. With `sinceFirstFrame` the
// numbers count from the first frame.
QList<ClockPiece> timePieces(const QString& format, bool sinceFirstFrame = false);

// The clock's pieces in the locale's long time and short date formats; the elapsed time as
// HH:mm:ss. Milliseconds follow the seconds after the locale's decimal point.
QList<ClockPiece> clockPieces(ClockFace face, bool milliseconds, const QLocale& locale);

// Whether any piece reads the recording's clock (and the clock needs the recording's start).
bool readsRecordingClock(const QList<ClockPiece>& pieces);

// The designator for a morning or afternoon hour, in the letter case the piece asks for.
QString designatorText(const ClockPiece& piece, bool afternoon, const QLocale& locale);

} // namespace orvelle
