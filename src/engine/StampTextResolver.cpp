/*
 * Turns the stamp kind chosen in the window into the text the stamp box shows. StampCombo leaves
 * the text as it stands for out-of-range kinds and for the user's own pattern, and formats the
 * given `now` for the three clock kinds. File-based kinds start from a placeholder, which fileText
 * then replaces inside a GuardedProcedure, so a thrown Failure is reported and the placeholder
 * stays. fileText sends running kinds to clockText, names and paths to the path helpers, and the
 * remaining kinds to the file's times.
 */
#include "engine/StampTextResolver.h"

#include "engine/LocaleFormats.h"
#include "engine/RecordingStart.h"
#include "platform/Failure.h"
#include "platform/FileTimes.h"
#include "platform/GuardedProcedure.h"
#include "platform/PathHelpers.h"

namespace orvelle {

namespace {

const QString kLocation = errorLocation("Form1", "StampCombo");
constexpr int kFinalTextLine = 8;

// The values follow the order of stampKindNames. The range tests in fileText and placeholderOf
// depend on this order.
enum Kind {
    OwnText,
    Time,
    Date,
    TimeAndDate,
    FileName,
    FileNameWithoutExtension,
    FullPath,
    DateCreated,
    DateModified,
    DateAccessed,
    TimeCreated,
    TimeModified,
    TimeAccessed,
    DateTimeCreated,
    DateTimeModified,
    DateTimeAccessed,
    RunningTime,
    RunningDateAndTime,
    ElapsedTime,
    OwnPattern,
    KindCount
};

// Date, time and date-and-time kinds come in threes: created, modified, accessed.
QDateTime fileTime(int kind, const QString& path) {
    using Query = std::optional<QDateTime> (*)(const QString&);
    static const Query queries[] = {GetFileDateCreated, GetFileDateModified, GetFileDateAccessed};
    // Only kinds 7 to 15 reach this call. Example: TimeModified is 11, and (11 - 7) % 3 = 1 picks
    // GetFileDateModified. DateTimeAccessed is 15, and 8 % 3 = 2 picks GetFileDateAccessed.
    const auto time = queries[(kind - DateCreated) % 3](path);
    if (!time)
        throw Failure(QStringLiteral("File not found: %1").arg(path));
    return *time;
}

QString clockText(ClockFace face, bool milliseconds, const QString& path, const QLocale& locale,
                  qint64 clockCorrectionSeconds) {
    const std::optional<RunningClock> clock =
        clockOfFile(face, milliseconds, path, InspectMedia(path), locale, clockCorrectionSeconds);
    if (!clock)
        throw Failure(QStringLiteral("The recording time of %1 is not known.").arg(path));
    return clock->textAt(0);
}

QString fileText(int kind, bool milliseconds, const QString& path, const QLocale& locale,
                 qint64 clockCorrectionSeconds) {
    if (const std::optional<ClockFace> face = clockFaceOf(kind))
        return clockText(*face, milliseconds, path, locale, clockCorrectionSeconds);
    switch (kind) {
    case FileName:
        return FileNameOf(path);
    case FileNameWithoutExtension:
        return StripExtension(FileNameOf(path));
    case FullPath:
        return path;
    default:
        break;
    }
    const QDateTime time = fileTime(kind, path);
    // Kinds 7 to 9 give a date, 10 to 12 a time, and 13 to 15 the time, a space, then the date.
    if (kind <= DateAccessed)
        return shortDateText(time.date(), locale);
    if (kind <= TimeAccessed)
        return timeWordText(time.time(), locale);
    return timeWordText(time.time(), locale) + QLatin1Char(' ') +
           shortDateText(time.date(), locale);
}

QString placeholderOf(int kind) {
    // Name and path kinds (4 to 6) share the placeholder "Filename". Every later kind shows its
    // own list name, for example kind 8 shows "Date Modified".
    return kind <= FullPath ? QStringLiteral("Filename") : stampKindNames().at(kind);
}

} // namespace

const QStringList& stampKindNames() {
    static const QStringList names = {
        QStringLiteral("Stamp your text on all images"),
        QStringLiteral("Stamp time on all images"),
        QStringLiteral("Stamp date on all images"),
        QStringLiteral("Stamp time and date on all images"),
        QStringLiteral("Stamp filename on all images"),
        QStringLiteral("Stamp filename on all images without extension"),
        QStringLiteral("Stamp full path on all images"),
        QStringLiteral("Date Created"),
        QStringLiteral("Date Modified"),
        QStringLiteral("Date Accessed"),
        QStringLiteral("Time Created"),
        QStringLiteral("Time Modified"),
        QStringLiteral("Time Accessed"),
        QStringLiteral("Date and Time Created"),
        QStringLiteral("Date and Time Modified"),
        QStringLiteral("Date and Time Accessed"),
        QStringLiteral("Running time from recording start"),
        QStringLiteral("Running date and time from recording start"),
        QStringLiteral("Elapsed time"),
        QStringLiteral("Your own pattern"),
    };
    return names;
}

// Ties the header's constant to this enum, so a kind inserted before OwnPattern stops the build
// until both agree.
static_assert(OwnPattern == kPatternKind);

bool isOwnTextKind(int kind) {
    return kind == OwnText || kind == OwnPattern;
}

QString defaultOwnText(int kind) {
    return kind == OwnPattern ? QStringLiteral("{stem} {recorded:yyyy-MM-dd HH:mm:ss}")
                              : QStringLiteral("Your text goes here");
}

std::optional<ClockFace> clockFaceOf(int kind) {
    switch (kind) {
    case RunningTime:
        return ClockFace::TimeOfDay;
    case RunningDateAndTime:
        return ClockFace::DateAndTime;
    case ElapsedTime:
        return ClockFace::Elapsed;
    default:
        return std::nullopt;
    }
}

QString StampCombo(int kind, bool showMilliseconds, const QString& current, bool resetOwnText,
                   const std::optional<QString>& subject, ErrorReporter& reporter,
                   const QDateTime& now, const QLocale& locale, qint64 clockCorrectionSeconds) {
    if (kind < 0 || kind >= KindCount)
        return current;
    switch (kind) {
    case OwnText:
        // The user's text is replaced by the default only when `resetOwnText` asks for it.
        return resetOwnText ? defaultOwnText(kind) : current;
    case OwnPattern:
        return current;
    case Time:
        return longTimeText(now.time(), locale);
    case Date:
        return shortDateText(now.date(), locale);
    case TimeAndDate:
        return generalDateText(now, locale);
    default:
        break;
    }
    QString text = placeholderOf(kind);
    // With no subject, the placeholder is returned and no file is touched. If fileText throws
    // (missing file times, unknown recording time), the assignment never happens, so the
    // placeholder is what comes back.
    if (subject)
        GuardedProcedure(reporter, kLocation).step(kFinalTextLine, [&] {
            text = fileText(kind, showMilliseconds, *subject, locale, clockCorrectionSeconds);
        });
    return text;
}

} // namespace orvelle
