#pragma once

#include "engine/ClockPattern.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvelle::test {

// What a clock must show, written by the locale's own formatting rather than by the clock:
// the time of day (after the date for DateAndTime) at `moment`, or the time elapsed, with
// milliseconds after the seconds when asked.
QString localeClockText(ClockFace face, bool milliseconds, const QLocale& locale,
                        const QDateTime& moment, qint64 elapsedMs);

} // namespace orvelle::test
