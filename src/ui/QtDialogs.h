/*
 * Declares the Qt-backed dialogs: each override runs one modal dialog over the parent widget and
 * returns the user's choice, with an empty optional, string or list standing for a cancel.
 */
#pragma once

#include "ui/Dialogs.h"

class QWidget;

namespace orvelle {

// The real dialogs, owned by a parent window.
class QtDialogs : public Dialogs {
public:
    // A null parent makes each dialog a top-level window.
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    // Lets the dialogs exist before their window; later calls use the new parent.
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& title, const QString& text, Icon icon) override;
    void showText(const QString& title, const QString& text) override;
    bool messageWithAction(const QString& title, const QString& text,
                           const QString& action) override;
    // True for the first answer, false for the second, nothing for Cancel or Esc.
    std::optional<bool> askBetweenOrCancel(const QString& title, const QString& text,
                                           const QString& first, const QString& second) override;
    bool askBetween(const QString& title, const QString& text, const QString& first,
                    const QString& second) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    QString chooseFolder(const QString& prompt, const QString& start) override;
    QStringList openFiles(const QString& title, const QString& filter,
                          const QString& start) override;
    std::optional<QString> askText(const QString& title, const QString& prompt,
                                   const QString& initial,
                                   const QStringList& offered = {}) override;
    bool askYesNo(const QString& title, const QString& text) override;
    bool openFolder(const QString& folder) override;

private:
    // Not owned: it is never deleted here.
    QWidget* m_parent;
};

} // namespace orvelle
