#include "platform/ErrorReporter.h"

namespace orvelle {

QString errorReportText(const QString& description, const QString& location, int line,
                        const QString& supportEmail) {
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(line) +
           QStringLiteral("\r\rPlease email screenshot of this message to ") + supportEmail;
}

QString supportEmailAddress() {
    return QStringLiteral(ORVELLE_SUPPORT_EMAIL);
}

QString supportWebPage() {
    return QStringLiteral(ORVELLE_SUPPORT_PAGE);
}

} // namespace orvelle
