#pragma once

#include "ui/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvelle::test {

// Records what would have been shown and answers as the test told it to. An answer left
// empty means the user cancelled.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString title;
        QString text;
        Icon icon = Icon::None;
    };

    void message(const QString& title, const QString& text, Icon icon) override;
    void showText(const QString& title, const QString& text) override;
    bool messageWithAction(const QString& title, const QString& text,
                           const QString& action) override;
    bool askBetween(const QString& title, const QString& text, const QString& first,
                    const QString& second) override;
    std::optional<bool> askBetweenOrCancel(const QString& title, const QString& text,
                                           const QString& first, const QString& second) override;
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

    QStringList texts() const;

    QList<Shown> shown;
    std::optional<QFont> nextFont;
    std::optional<QColor> nextColor;
    QString nextFolder;
    QList<QFont> fontsOffered;
    QList<QColor> colorsOffered;
    QStringList folderStarts;
    QStringList nextFiles;
    std::optional<QString> nextText;
    bool nextYes = false;
    QStringList fileDialogs;               // title, then filter, then start folder, per dialog
    QStringList questions;                 // every Yes/No and text question asked
    QStringList textsOffered;              // the pre-filled answer of each text question
    QList<QStringList> answerListsOffered; // the answers to pick from, per text question
    QStringList foldersOpened;
    bool canOpenFolders = true;
    QStringList actionsOffered; // the extra button of each message that had one
    bool nextAction = false;    // press that extra button next time
    QStringList answersOffered; // first, then second answer, per question between two
    bool nextFirst = false;     // choose the first answer next time
    bool nextCancel = false;    // cancel the next question that offers Cancel
    // Runs while a question between two answers is open, as the user takes their time; a
    // real dialog handles events meanwhile.
    std::function<void()> whileAsking;
};

} // namespace orvelle::test
