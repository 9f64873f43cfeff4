/*
 * Turns a parsed stamp pattern into clock pieces for one file. patternSubjectOf reads the file's
 * three times and takes its length once. patternPieces then walks the parts in order. Fixed fields
 * become text at once and are merged into the text before them. Recorded, Elapsed and Frame stay
 * as pieces that the clock fills in per frame. A missing time or length throws, so no pieces are
 * returned at all.
 */
#include "engine/PatternPieces.h"

#include "engine/LocaleFormats.h"
#include "engine/RunningClock.h"
#include "platform/Failure.h"
#include "platform/FileTimes.h"
#include "platform/PathHelpers.h"

namespace orvelle {

namespace {

QString fileTimeText(const std::optional<QDateTime>& time, const std::optional<QString>& format,
                     const QString& path, const QLocale& locale) {
    // An absent time means the file's times could not be read, and the path goes into the message.
    if (!time)
        throw Failure(QStringLiteral("File not found: %1").arg(path));
    if (format)
        return locale.toString(*time, *format);
    // As the "Date and Time ..." kinds write it: the time, then the date.
    return timeWordText(time->time(), locale) + QLatin1Char(' ') +
           shortDateText(time->date(), locale);
}

// Duration is the elapsed clock read at the file's length. With a format, it uses the same pieces
// as Elapsed with that format.
QString durationText(const PatternSubject& subject, const std::optional<QString>& format,
                     bool milliseconds, const QLocale& locale) {
    // An unknown length throws rather than drawing a guessed value.
    if (!subject.lengthMs)
        throw Failure(QStringLiteral("The length of %1 is not known.").arg(subject.path));
    const QList<ClockPiece> pieces =
        format ? timePieces(*format, true) : clockPieces(ClockFace::Elapsed, milliseconds, locale);
    return RunningClock(pieces, locale).textAt(*subject.lengthMs);
}

void appendText(QList<ClockPiece>& pieces, const QString& text) {
    // Merging keeps neighbouring text in one piece, e.g. "at " then a Name of "x.mp4" gives the
    // single piece "at x.mp4".
    if (!pieces.isEmpty() && pieces.last().kind == ClockPiece::Text)
        pieces.last().text += text;
    else
        pieces.append({ClockPiece::Text, text, 1});
}

} // namespace

// The times are read at this call, not when the pieces are drawn.
PatternSubject patternSubjectOf(const QString& path, std::optional<qint64> lengthMs,
                                const QDateTime& now) {
    return {path,
            GetFileDateCreated(path),
            GetFileDateModified(path),
            GetFileDateAccessed(path),
            now,
            lengthMs};
}

QList<ClockPiece> patternPieces(const ParsedPattern& pattern, const PatternSubject& subject,
                                bool milliseconds, const QLocale& locale) {
    QList<ClockPiece> pieces;
    for (const PatternPart& part : pattern.parts) {
        if (!part.field) {
            appendText(pieces, part.text);
            continue;
        }
        const std::optional<QString>& format = part.format;
        switch (*part.field) {
        case PatternField::Name:
            appendText(pieces, FileNameOf(subject.path));
            break;
        case PatternField::Stem:
            // Only the file name loses its extension, so a point in a folder name is never
            // touched.
            appendText(pieces, StripExtension(FileNameOf(subject.path)));
            break;
        case PatternField::Path:
            appendText(pieces, subject.path);
            break;
        case PatternField::Folder:
            appendText(pieces, FolderOf(subject.path));
            break;
        case PatternField::Created:
            appendText(pieces, fileTimeText(subject.created, format, subject.path, locale));
            break;
        case PatternField::Modified:
            appendText(pieces, fileTimeText(subject.modified, format, subject.path, locale));
            break;
        case PatternField::Accessed:
            appendText(pieces, fileTimeText(subject.accessed, format, subject.path, locale));
            break;
        // Now never throws; without a format it uses the general date form.
        case PatternField::Now:
            appendText(pieces, format ? locale.toString(subject.now, *format)
                                      : generalDateText(subject.now, locale));
            break;
        case PatternField::Duration:
            appendText(pieces, durationText(subject, format, milliseconds, locale));
            break;
        case PatternField::Recorded:
            // Running fields add their own pieces unmerged, so text after them starts a new piece
            // unless the last one added is text.
            pieces += format ? timePieces(*format)
                             : clockPieces(ClockFace::DateAndTime, milliseconds, locale);
            break;
        case PatternField::Elapsed:
            pieces += format ? timePieces(*format, true)
                             : clockPieces(ClockFace::Elapsed, milliseconds, locale);
            break;
        case PatternField::Frame:
            // The frame piece carries no text of its own.
            pieces.append({ClockPiece::Frame, {}, 1});
            break;
        }
    }
    return pieces;
}

} // namespace orvelle
