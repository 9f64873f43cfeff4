/*
 * Splits a Qt date and time format into the pieces a running stamp draws on each frame. timePieces
 * scans the format once: it merges quoted and literal characters into Text pieces and turns each
 * run of letters into a number, date or designator piece. It checks the whole format for a
 * designator first, because an "h" before "AP" already depends on it. clockPieces chooses the
 * format for each face and can add milliseconds. readsRecordingClock and designatorText read the
 * finished list.
 */
#include "engine/ClockPattern.h"

#include "engine/LocaleFormats.h"

#include <algorithm>

namespace orvelle {

namespace {

// Quoted text as the locale's formats write it: '' is one apostrophe, in quotes or not.
QString readQuoted(const QString& format, qsizetype& i) {
    // A quote directly followed by another is one literal apostrophe outside any quoted text; both
    // characters are consumed.
    if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\'')) {
        i += 2;
        return QStringLiteral("'");
    }
    QString text;
    // Copies characters up to the next lone quote, turning each doubled quote into one apostrophe:
    // "'o''clock'" gives "o'clock".
    for (++i; i < format.size(); ++i) {
        if (format.at(i) != QLatin1Char('\''))
            text.append(format.at(i));
        else if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\''))
            text.append(format.at(++i));
        else
            break;
    }
    // Steps past the closing quote; with no closing quote, i ends beyond the format's size, which
    // stops every caller's loop.
    ++i;
    return text;
}

// Counts the copies of format[i] starting at i, so it is at least 1 while i is inside the format.
qsizetype runLength(const QString& format, qsizetype i) {
    qsizetype end = i;
    while (end < format.size() && format.at(end) == format.at(i))
        ++end;
    return end - i;
}

bool hasDesignator(const QString& format) {
    // Quoted text is skipped, so a quoted "a" does not switch the hours to a 12-hour clock.
    for (qsizetype i = 0; i < format.size();) {
        if (format.at(i) == QLatin1Char('\'')) {
            readQuoted(format, i);
            continue;
        }
        if (format.at(i).toLower() == QLatin1Char('a'))
            return true;
        ++i;
    }
    return false;
}

void appendText(QList<ClockPiece>& pieces, const QString& text) {
    // Adjacent literal characters join one Text piece: "HH 'h' mm" gives a single " h " between
    // the hours and the minutes.
    if (!pieces.isEmpty() && pieces.last().kind == ClockPiece::Text)
        pieces.last().text += text;
    else
        pieces.append({ClockPiece::Text, text, 1});
}

void appendMilliseconds(QList<ClockPiece>& pieces, const QLocale& locale) {
    // After the seconds, or after the last number when the format shows no seconds.
    const auto isSeconds = [](const ClockPiece& piece) {
        return piece.kind == ClockPiece::Seconds;
    };
    // Relies on the order of Kind: Hours and every kind declared after it are numbers.
    const auto isNumber = [](const ClockPiece& piece) { return piece.kind >= ClockPiece::Hours; };
    auto at = std::find_if(pieces.rbegin(), pieces.rend(), isSeconds);
    if (at == pieces.rend())
        at = std::find_if(pieces.rbegin(), pieces.rend(), isNumber);
    // Turns the reverse iterator into the index after the found piece: in [H, ":", m, ":", s, " ",
    // AP], s sits two steps from rbegin, so 7 - 2 = 5, right after s. With no number found, the
    // milliseconds go at the end.
    const qsizetype position = at == pieces.rend() ? pieces.size() : pieces.rend() - at;
    // The milliseconds count the way the piece they follow counts.
    const bool sinceFirstFrame = at != pieces.rend() && at->sinceFirstFrame;
    pieces.insert(position, {ClockPiece::Milliseconds, {}, 3, sinceFirstFrame});
    // Both pieces are inserted at the same index, so the decimal point, inserted second, lands
    // before the milliseconds.
    pieces.insert(position, {ClockPiece::Text, locale.decimalPoint(), 1});
}

} // namespace

QList<ClockPiece> timePieces(const QString& format, bool sinceFirstFrame) {
    const bool twelveHours = hasDesignator(format);
    QList<ClockPiece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            appendText(pieces, readQuoted(format, i));
            continue;
        }
        const qsizetype run = runLength(format, i);
        // h, m and s take at most two letters, and the rest of the run is read again: "hhh" gives
        // a two-digit piece, then a one-digit piece.
        const int two = int(std::min<qsizetype>(run, 2));
        if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
            const bool twelve = c == QLatin1Char('h') && twelveHours;
            pieces.append(
                {twelve ? ClockPiece::Hours12 : ClockPiece::Hours, {}, two, sinceFirstFrame});
            i += two;
        } else if (c == QLatin1Char('m')) {
            pieces.append({ClockPiece::Minutes, {}, two, sinceFirstFrame});
            i += two;
        } else if (c == QLatin1Char('s')) {
            pieces.append({ClockPiece::Seconds, {}, two, sinceFirstFrame});
            i += two;
        } else if (c == QLatin1Char('z')) {
            // Any run of z gives three digits and is consumed whole.
            pieces.append({ClockPiece::Milliseconds, {}, 3, sinceFirstFrame});
            i += run;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            // Up to four letters make one code; a year is four or two digits.
            qsizetype length = std::min<qsizetype>(run, 4);
            // "yyy" is read as "yy", and the third y then becomes a Date piece of its own.
            if (c == QLatin1Char('y') && length == 3)
                length = 2;
            pieces.append({ClockPiece::Date, format.mid(i, length), 1});
            i += length;
        } else if (c.toLower() == QLatin1Char('a')) {
            // Two letters such as "AP" or "aP" form one designator; a lone "A" or "a" forms a
            // one-letter one.
            const bool pair =
                i + 1 < format.size() && format.at(i + 1).toLower() == QLatin1Char('p');
            pieces.append({ClockPiece::Designator, format.mid(i, pair ? 2 : 1), 1});
            i += pair ? 2 : 1;
        } else if (c == QLatin1Char('t')) {
            // The letters are consumed and nothing is appended.
            i += run; // the time zone's name is no part of a stamp
        } else {
            // Any other character, including spaces and punctuation, is literal text.
            appendText(pieces, QString(c));
            ++i;
        }
    }
    return pieces;
}

QList<ClockPiece> clockPieces(ClockFace face, bool milliseconds, const QLocale& locale) {
    QList<ClockPiece> pieces;
    // The elapsed face ignores the locale: it always uses 24-hour hours counted from the first
    // frame.
    if (face == ClockFace::Elapsed) {
        pieces = timePieces(QStringLiteral("HH:mm:ss"), true);
    } else {
        if (face == ClockFace::DateAndTime)
            pieces = {{ClockPiece::Date, {}, 1}, {ClockPiece::Text, QStringLiteral(" "), 1}};
        pieces += timePieces(longTimeFormat(locale));
    }
    if (milliseconds)
        appendMilliseconds(pieces, locale);
    return pieces;
}

bool readsRecordingClock(const QList<ClockPiece>& pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [](const ClockPiece& piece) {
        // Date and designator pieces always read the recording's clock, numbers only when not
        // counted from the first frame, and Frame and Text pieces never. An elapsed face therefore
        // gives false, with or without milliseconds.
        return piece.kind == ClockPiece::Date || piece.kind == ClockPiece::Designator ||
               (piece.kind >= ClockPiece::Hours && piece.kind != ClockPiece::Frame &&
                !piece.sinceFirstFrame);
    });
}

QString designatorText(const ClockPiece& piece, bool afternoon, const QLocale& locale) {
    const QString text = afternoon ? locale.pmText() : locale.amText();
    // "AP" and "A" force upper case and "ap" and "a" force lower case, so "PM" with "ap" gives
    // "pm"; "Ap" and "aP" keep the locale's own case.
    if (piece.text == QStringLiteral("AP") || piece.text == QStringLiteral("A"))
        return text.toUpper();
    if (piece.text == QStringLiteral("ap") || piece.text == QStringLiteral("a"))
        return text.toLower();
    return text;
}

} // namespace orvelle
