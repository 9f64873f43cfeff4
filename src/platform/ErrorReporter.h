#pragma once

#include <QString>

namespace orvelle {

// Receives one failure of a guarded procedure: where it happened and what it was.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(const QString& location, int line, const QString& description) = 0;
};

// The report's text: the description, the location and line, then the request to send a
// screenshot to support.
QString errorReportText(const QString& description, const QString& location, int line,
                        const QString& supportEmail);

// The location text a report names: the module and the procedure in which a step failed.
QString errorLocation(const char* module, const char* procedure);

QString supportEmailAddress();
QString supportWebPage();

} // namespace orvelle
