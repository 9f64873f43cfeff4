#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

class ErrorReporter;

// The sixteen stamp kinds, in the order of the window's list.
const QStringList& stampKindNames();

// What the stamp text box holds once the kind is resolved for `subject` (a listed file, or
// nothing when the list is empty). `current` is what the box holds now: the user's own
// text. A file-based kind first shows its placeholder, which stays when the final text
// cannot be had; that failure is reported.
QString StampCombo(int kind, const QString& current, bool resetOwnText,
                   const std::optional<QString>& subject, ErrorReporter& reporter,
                   const QDateTime& now = QDateTime::currentDateTime(),
                   const QLocale& locale = QLocale());

} // namespace orvelle
