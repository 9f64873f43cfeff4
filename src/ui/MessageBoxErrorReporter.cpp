/*
 * Shows each reported failure as a modal warning box titled "Application Error", whose text
 * errorReportText builds from the description, place, line and support address.
 */
#include "ui/MessageBoxErrorReporter.h"

#include "ui/Dialogs.h"

namespace orvelle {

void MessageBoxErrorReporter::report(const QString& location, int line,
                                     const QString& description) {
    m_dialogs.message(QStringLiteral("Application Error"),
                      errorReportText(description, location, line, supportEmailAddress()),
                      Dialogs::Icon::Warning);
}

} // namespace orvelle
