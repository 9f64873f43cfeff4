#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvelle {

// The locale's formats as the stamps use them: the short date with a four-digit year, the
// long time without its time zone (US English: M/d/yyyy and h:mm:ss AP).
QString shortDateFormat(const QLocale& locale = QLocale());
QString longTimeFormat(const QLocale& locale = QLocale());

// Dates and times as the user's locale writes them, with four-digit years and whole
// seconds (US English: 8/31/2021 and 2:05:33 PM).
QString shortDateText(const QDate& date, const QLocale& locale = QLocale());
QString longTimeText(const QTime& time, const QLocale& locale = QLocale());
// The short date, one space, the long time; the date alone at exactly midnight.
QString generalDateText(const QDateTime& value, const QLocale& locale = QLocale());
// The long time without its AM/PM designator (US English: 2:05:33).
QString timeWordText(const QTime& time, const QLocale& locale = QLocale());

} // namespace orvelle
