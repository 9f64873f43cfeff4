#pragma once

#include "engine/StampOptions.h"

#include <QList>
#include <QStringList>

namespace orvelle {

class SettingsStore;

// The further stamps as last saved, and the pictures among them that are gone.
struct StoredStamps {
    // A picture that is gone is here with no file, so that nothing draws it until a picture
    // is chosen for it again.
    QList<FurtherStamp> stamps;
    QStringList gonePictures;
};

// The stamps after the first, as last saved; a value that does not convert leaves that choice
// at its default.
StoredStamps storedFurtherStamps(const SettingsStore& settings);

// Saves the stamps after the first; none leave the settings file as a single stamp has it.
void storeFurtherStamps(SettingsStore& settings, const QList<FurtherStamp>& stamps);

} // namespace orvelle
