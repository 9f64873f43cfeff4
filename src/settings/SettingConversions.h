#pragma once

#include <QString>

namespace orvelle {

// How stored texts become values. A text that does not convert throws a Failure, which the
// reading step reports.
int settingToInt32(const QString& text);        // colours
int settingToInt16(const QString& text);        // check box state, font size (halves to even)
bool settingToTruth(const QString& text);       // "True"/"False" or a number, non-zero true
double settingToNumber(const QString& text);    // "Background Type"
bool settingIsExactlyTrue(const QString& text); // font style flags: only "True" is on
// A font size as the decimal text of a single-precision number, without trailing zeros.
QString fontSizeSettingText(double points);

} // namespace orvelle
