/*
 * Records every dialog the code under test would open, and answers from the next* fields. Each
 * answer is handed out once through std::exchange and then falls back to its empty, nullopt or
 * false value. A test therefore sets a new answer before each dialog it wants answered; any dialog
 * it does not prepare reads as cancelled or declined.
 */
#include "support/ScriptedDialogs.h"

namespace orvelle::test {

void ScriptedDialogs::message(const QString& title, const QString& text, Icon icon) {
    shown.append({title, text, icon});
}

void ScriptedDialogs::showText(const QString& title, const QString& text) {
    shown.append({title, text, Icon::None});
}

bool ScriptedDialogs::messageWithAction(const QString& title, const QString& text,
                                        const QString& action) {
    shown.append({title, text, Icon::None});
    actionsOffered.append(action);
    // Only this call's press is used up. A second message with an action gets false unless the
    // test sets nextAction again.
    return std::exchange(nextAction, false);
}

bool ScriptedDialogs::askBetween(const QString&, const QString& text, const QString& first,
                                 const QString& second) {
    questions.append(text);
    answersOffered << first << second;
    // whileAsking is cleared before it runs, so it fires for one question only. A question it
    // opens itself finds it empty instead of running it again.
    if (whileAsking)
        std::exchange(whileAsking, {})();
    return std::exchange(nextFirst, false);
}

std::optional<bool> ScriptedDialogs::askBetweenOrCancel(const QString& title, const QString& text,
                                                        const QString& first,
                                                        const QString& second) {
    // The question is recorded through askBetween, which also uses up nextFirst and whileAsking,
    // before the cancel is checked. So a cancelled question still consumes a pending nextFirst.
    const bool answer = askBetween(title, text, first, second);
    if (std::exchange(nextCancel, false))
        return std::nullopt;
    return answer;
}

bool ScriptedDialogs::openFolder(const QString& folder) {
    foldersOpened.append(folder);
    // The folder is recorded even when canOpenFolders is false, so a test can check a failed
    // attempt as well.
    return canOpenFolders;
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont& initial) {
    fontsOffered.append(initial);
    return std::exchange(nextFont, std::nullopt);
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor& initial) {
    colorsOffered.append(initial);
    return std::exchange(nextColor, std::nullopt);
}

QString ScriptedDialogs::chooseFolder(const QString&, const QString& start) {
    folderStarts.append(start);
    // An empty string is the cancelled answer, and it is also what every later call returns until
    // nextFolder is set again.
    return std::exchange(nextFolder, QString());
}

QStringList ScriptedDialogs::openFiles(const QString& title, const QString& filter,
                                       const QString& start) {
    fileDialogs << title << filter << start;
    return std::exchange(nextFiles, {});
}

std::optional<QString> ScriptedDialogs::askText(const QString&, const QString& prompt,
                                                const QString& initial,
                                                const QStringList& offered) {
    questions.append(prompt);
    textsOffered.append(initial);
    answerListsOffered.append(offered);
    return std::exchange(nextText, std::nullopt);
}

bool ScriptedDialogs::askYesNo(const QString&, const QString& text) {
    questions.append(text);
    return std::exchange(nextYes, false);
}

// Gives the texts of messages and shown texts in order, without titles or icons. askBetween,
// askText and askYesNo questions go to questions instead.
QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Shown& s : shown)
        result.append(s.text);
    return result;
}

} // namespace orvelle::test
