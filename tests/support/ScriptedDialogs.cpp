#include "ScriptedDialogs.h"

namespace orvelle::test {

void ScriptedDialogs::message(const QString& title, const QString& text, Icon icon) {
    shown.append({title, text, icon});
}

} // namespace orvelle::test
