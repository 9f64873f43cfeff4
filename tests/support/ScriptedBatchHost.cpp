#include "support/ScriptedBatchHost.h"

#include "engine/StampTextResolver.h"

namespace orvelle::test {

ScriptedBatchHost::ScriptedBatchHost(const QStringList& files) {
    for (const QString& file : files)
        addEntry(file);
}

std::optional<QString> ScriptedBatchHost::entryText(quint64 key) const {
    for (const Entry& entry : m_entries)
        if (entry.key == key)
            return entry.text;
    return std::nullopt;
}

void ScriptedBatchHost::resolveStampText(const QString& subject) {
    options.StampText = StampCombo(options.StampKind, options.ShowMilliseconds, options.StampText,
                                   false, subject, reporter);
    stampTexts.append(options.StampText);
    if (onResolve)
        onResolve(subject);
}

void ScriptedBatchHost::addEntry(const QString& path) {
    m_entries.append({m_nextKey++, path});
}

void ScriptedBatchHost::removeEntryAt(int index) {
    m_entries.removeAt(index);
}

} // namespace orvelle::test
