/*
 * Builds the texts of an error report. errorLocation ends its text with a space so errorReportText
 * can append "at line" directly after it; the support address and page come from definitions fixed
 * at build time.
 */
#include "platform/ErrorReporter.h"

namespace orvelle {

QString errorReportText(const QString& description, const QString& location, int line,
                        const QString& supportEmail) {
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(line) +
           QStringLiteral("\r\rPlease email screenshot of this message to ") + supportEmail;
}

QString errorLocation(const char* module, const char* procedure) {
    return QStringLiteral("in Vantrel2021/08/31.") + QLatin1String(module) + QLatin1Char('.') +
           QLatin1String(procedure) + QLatin1Char(' ');
}

QString supportEmailAddress() {
    return QStringLiteral(ORVELLE_SUPPORT_EMAIL);
}

QString supportWebPage() {
    return QStringLiteral(ORVELLE_SUPPORT_PAGE);
}

} // namespace orvelle
