#pragma once

#include "platform/GuardedProcedure.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace orvelle {

// One start-up step per entry, on every other line from `firstLine`. Filling a list chooses
// nothing; only the restore that follows does.
void fillList(GuardedProcedure& load, QComboBox* list, const QStringList& entries, int firstLine);

// Chooses the entry of exactly this text; a text the list does not hold chooses none and
// throws, as an invalid stored choice is reported.
void chooseEntry(QComboBox* list, const QString& text);

} // namespace orvelle
