#pragma once

#include "platform/ErrorReporter.h"

namespace orvelle {

class Dialogs;

// Shows each failure in an "Application Error" box with a warning icon and one OK button.
class MessageBoxErrorReporter : public ErrorReporter {
public:
    explicit MessageBoxErrorReporter(Dialogs& dialogs) : m_dialogs(dialogs) {}
    void report(const QString& location, int line, const QString& description) override;

private:
    Dialogs& m_dialogs;
};

} // namespace orvelle
