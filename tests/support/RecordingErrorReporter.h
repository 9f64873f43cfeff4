/*
 * An ErrorReporter that keeps every report, in order, in reports so tests can check location, line
 * and description.
 */
#pragma once

#include "platform/ErrorReporter.h"

#include <QList>
#include <QString>

namespace orvelle::test {

class RecordingErrorReporter : public ErrorReporter {
public:
    struct Report {
        QString location;
        int line = 0;
        QString description;
    };

    void report(const QString& location, int line, const QString& description) override {
        reports.append({location, line, description});
    }

    // The line of each report in report order: reports at 3 then 9 give {3, 9}.
    QList<int> lines() const {
        QList<int> result;
        for (const Report& r : reports)
            result.append(r.line);
        return result;
    }

    QList<Report> reports;
};

} // namespace orvelle::test
