#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvelle {

// Dates and times as the user's locale writes them, with four-digit years and whole
// seconds (US English: 8/31/2021 and 2:05:33 PM).
QString shortDateText(const QDate& date, const QLocale& locale = QLocale());
QString longTimeText(const QTime& time, const QLocale& locale = QLocale());
// The short date, one space, the long time; the date alone at exactly midnight.
QString generalDateText(const QDateTime& value, const QLocale& locale = QLocale());
// The long time without its AM/PM designator (US English: 2:05:33).
QString timeWordText(const QTime& time, const QLocale& locale = QLocale());

} // namespace orvelle
