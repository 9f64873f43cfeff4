#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

// Every modal thing the program shows goes through here, so tests can answer in its place.
class Dialogs {
public:
    enum class Icon { None, Warning };

    virtual ~Dialogs() = default;
    // A message with one OK button; returns when it is closed.
    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
    // A long text to read, in a window that scrolls; returns when it is closed.
    virtual void showText(const QString& title, const QString& text) = 0;
    // A message with OK and one more button labelled `action`; true when that one was pressed.
    virtual bool messageWithAction(const QString& title, const QString& text,
                                   const QString& action) = 0;
    // A question with two answers, given as button labels; true for the first. Closing the
    // box answers the second.
    virtual bool askBetween(const QString& title, const QString& text, const QString& first,
                            const QString& second) = 0;
    // The same with a Cancel button as well: nothing when the user cancels (Esc, closing the
    // box).
    virtual std::optional<bool> askBetweenOrCancel(const QString& title, const QString& text,
                                                   const QString& first, const QString& second) = 0;
    // Nothing when the user cancels.
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    // The chosen folder without a trailing separator (a root keeps its own); empty when
    // the user cancels.
    virtual QString chooseFolder(const QString& prompt, const QString& start) = 0;
    // Full paths of the chosen files, browsing from `start`; empty when the user cancels.
    virtual QStringList openFiles(const QString& title, const QString& filter,
                                  const QString& start) = 0;
    // A line of text, pre-filled with `initial`; `offered` are answers to pick from instead of
    // typing. Nothing when the user cancels.
    virtual std::optional<QString> askText(const QString& title, const QString& prompt,
                                           const QString& initial,
                                           const QStringList& offered = {}) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& title, const QString& text) = 0;
    // Shows a folder in the desktop's file browser; false when nothing could open it.
    virtual bool openFolder(const QString& folder) = 0;
};

} // namespace orvelle
