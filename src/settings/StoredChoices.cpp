#include "settings/StoredChoices.h"

#include "engine/Placement.h"
#include "engine/StampTextResolver.h"
#include "platform/Failure.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

namespace orvelle {

namespace {

template <typename Read> void keepOnFailure(Read&& read) {
    try {
        read();
    } catch (const Failure&) {
        // The default stands, as the window would keep its control's value.
    }
}

} // namespace

StampOptions storedStampOptions(const SettingsStore& settings, StampOptions options) {
    const QString position = settings.ReadSetting(keys::Position, keys::defaults::Position);
    if (positionNames().contains(position))
        options.Position = position;
    const int kind =
        int(stampKindNames().indexOf(settings.ReadSetting(keys::Combo6, keys::defaults::Combo6)));
    if (kind >= 0)
        options.StampKind = kind;
    options.FontName = settings.ReadSetting(keys::FontName, keys::defaults::FontName);
    keepOnFailure([&] {
        options.FontSize =
            settingToInt16(settings.ReadSetting(keys::FontSize, keys::defaults::FontSize));
    });
    keepOnFailure([&] {
        options.FontColor =
            ColorValue(settingToInt32(settings.ReadSetting(keys::Color, keys::defaults::Color)));
    });
    keepOnFailure([&] {
        options.BoxColor = ColorValue(
            settingToInt32(settings.ReadSetting(keys::Backcolor, keys::defaults::Backcolor)));
    });
    keepOnFailure([&] {
        options.BackgroundType = settingToNumber(settings.ReadSetting(
                                     keys::BackgroundType, keys::defaults::BackgroundType)) == 1
                                     ? StampOptions::Transparent
                                     : StampOptions::SolidBox;
    });
    return options;
}

} // namespace orvelle
