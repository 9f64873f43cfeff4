#pragma once

#include "Dialogs.h"

#include <QList>
#include <QString>

namespace orvelle::test {

// Records what would have been shown and answers as the test told it to.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString title;
        QString text;
        Icon icon = Icon::None;
    };

    void message(const QString& title, const QString& text, Icon icon) override;

    QList<Shown> shown;
};

} // namespace orvelle::test
