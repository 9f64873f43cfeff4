/*
 * Start-up helpers for combo boxes: fill one with a guarded step per entry while its signals are
 * blocked, and choose a stored entry by exact, case-sensitive text.
 */
#include "ui/choices/StartupLists.h"

#include "platform/Failure.h"

namespace orvelle {

void fillList(GuardedProcedure& load, QComboBox* list, const QStringList& entries, int firstLine) {
    // Blocked while filling, so adding the items announces no change to the list's listeners.
    const QSignalBlocker quiet(list);
    for (int i = 0; i < entries.size(); ++i)
        load.step(firstLine + 2 * i, [&] { list->addItem(entries.at(i)); });
    list->setCurrentIndex(-1);
}

void chooseEntry(QComboBox* list, const QString& text) {
    const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        list->setCurrentIndex(-1);
        throw Failure(QStringLiteral("Invalid property value: \"%1\"").arg(text));
    }
    list->setCurrentIndex(index);
}

} // namespace orvelle
