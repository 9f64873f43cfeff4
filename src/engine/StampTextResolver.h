#pragma once

#include "engine/ClockPattern.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

class ErrorReporter;

// The stamp kinds, in the order of the window's list: the sixteen fixed texts, then the
// three clocks that run with the video.
const QStringList& stampKindNames();

// The kind whose stamp text is a pattern of one's own, with fields in braces.
constexpr int kPatternKind = 19;
// The kinds whose stamp text the user writes: their own text, their own pattern.
bool isOwnTextKind(int kind);
// What the stamp text box shows for such a kind when nothing of the user's is kept.
QString defaultOwnText(int kind);

// The clock a running kind shows; nothing for the kinds of a fixed text.
std::optional<ClockFace> clockFaceOf(int kind);

// What the stamp text box holds once the kind is resolved for `subject` (a listed file, or
// nothing when the list is empty). `current` is what the box holds now: the user's own
// text or pattern, which a pattern kind leaves as it is (the preview draws it resolved). A
// file-based kind first shows its placeholder, which stays when the final text cannot be had; that
// failure is reported. A running kind shows its first frame's text, with milliseconds when
// `showMilliseconds` is set, counted from the recording's start corrected by
// `clockCorrectionSeconds`.
QString StampCombo(int kind, bool showMilliseconds, const QString& current, bool resetOwnText,
                   const std::optional<QString>& subject, ErrorReporter& reporter,
                   const QDateTime& now = QDateTime::currentDateTime(),
                   const QLocale& locale = QLocale(), qint64 clockCorrectionSeconds = 0);

} // namespace orvelle
