#include "ScriptedDialogs.h"

namespace orvelle::test {

void ScriptedDialogs::message(const QString& title, const QString& text, Icon icon) {
    shown.append({title, text, icon});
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
    return std::exchange(nextFolder, QString());
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Shown& s : shown)
        result.append(s.text);
    return result;
}

} // namespace orvelle::test
