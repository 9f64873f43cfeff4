#pragma once

#include "Dialogs.h"

class QWidget;

namespace orvelle {

// The real dialogs: Qt's message boxes, owned by a parent window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void message(const QString& title, const QString& text, Icon icon) override;

private:
    QWidget* m_parent;
};

} // namespace orvelle
