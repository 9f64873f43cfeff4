#pragma once

#include "engine/ClockPattern.h"
#include "engine/StampPattern.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvelle {

// What a pattern's fixed fields read from one file.
struct PatternSubject {
    QString path;
    std::optional<QDateTime> created;
    std::optional<QDateTime> modified;
    std::optional<QDateTime> accessed;
    QDateTime now;
    std::optional<qint64> lengthMs;
};

// The file's times as the stamp kinds read them (local time, whole seconds) and its length.
PatternSubject patternSubjectOf(const QString& path, std::optional<qint64> lengthMs,
                                const QDateTime& now = QDateTime::currentDateTime());

// The pattern as clock pieces for one file: the fixed fields become text, the running ones
// pieces the clock draws frame by frame. A field without a format reads as its stamp kind
// does, the running ones with milliseconds when `milliseconds` is set. Throws a `Failure`
// when a field cannot be had for the file.
QList<ClockPiece> patternPieces(const ParsedPattern& pattern, const PatternSubject& subject,
                                bool milliseconds, const QLocale& locale = QLocale());

} // namespace orvelle
