/*
 * Reads the stamp look the window last saved, one stored text per choice, into the StampOptions
 * handed in with its defaults. Each value passes through the SettingConversions readers. It is
 * taken only when it converts and, for names, only when the window's lists know it; otherwise the
 * field given in stays. The size and clock helpers are also used on their own.
 */
#include "settings/StoredChoices.h"

#include "engine/ClockCorrection.h"
#include "engine/Placement.h"
#include "engine/StampTextResolver.h"
#include "engine/VideoEncoding.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

namespace orvelle {

double storedSizePercent(const SettingsStore& settings) {
    // The flag converts as a 16-bit whole number, with any non-zero value meaning on. A flag that
    // does not convert counts as off.
    const bool inPercent =
        settingToInt16(settings.ReadSetting(keys::SizeInPercent, keys::defaults::SizeInPercent))
            .valueOr(0) != 0;
    const double percent = storedSizeShare(settings);
    // Flag "1" with share "4" gives 4. Flag "0", or a share of zero or below, gives 0, which means
    // a size in points.
    return inPercent && percent > 0 ? percent : 0;
}

double storedSizeShare(const SettingsStore& settings) {
    // Falls back to the default share both when the key is absent (read as "4") and when its text
    // does not convert.
    return settingToNumber(settings.ReadSetting(keys::SizePercent, keys::defaults::SizePercent))
        .valueOr(keys::defaults::SizePercent);
}

qint64 storedClockCorrectionSeconds(const SettingsStore& settings) {
    return parseClockCorrection(
               settings.ReadSetting(keys::ClockCorrection, keys::defaults::ClockCorrection))
        .value_or(0);
}

StampOptions storedStampOptions(const SettingsStore& settings, StampOptions options) {
    const QString position = settings.ReadSetting(keys::Position, keys::defaults::Position);
    // A position name outside positionNames is ignored and the given position stays.
    if (positionNames().contains(position))
        options.Position = position;
    const int kind = int(
        stampKindNames().indexOf(settings.ReadSetting(keys::StampKind, keys::defaults::StampKind)));
    // indexOf gives -1 for a name not in stampKindNames, and that leaves the given kind in place.
    if (kind >= 0)
        options.StampKind = kind;
    options.ShowMilliseconds =
        settingToInt16(
            settings.ReadSetting(keys::ShowMilliseconds, keys::defaults::ShowMilliseconds))
            .valueOr(0) != 0;
    options.ClockCorrectionSeconds = storedClockCorrectionSeconds(settings);
    options.FontSizePercent = storedSizePercent(settings);
    options.FontName = settings.ReadSetting(keys::FontName, keys::defaults::FontName);
    // A stored text that does not convert leaves the default, as the window keeps its
    // control's value.
    options.FontSize =
        settingToInt16(settings.ReadSetting(keys::FontSize, keys::defaults::FontSize))
            .valueOr(options.FontSize);
    options.FontColor =
        ColorValue(settingToInt32(settings.ReadSetting(keys::Color, keys::defaults::Color))
                       .valueOr(int(options.FontColor)));
    options.BoxColor =
        ColorValue(settingToInt32(settings.ReadSetting(keys::Backcolor, keys::defaults::Backcolor))
                       .valueOr(int(options.BoxColor)));
    const Converted<double> background =
        settingToNumber(settings.ReadSetting(keys::BackgroundType, keys::defaults::BackgroundType));
    // A stored 1 means transparent and any other number means a solid box. Text that is not a
    // number leaves the given choice.
    if (background.ok())
        options.BackgroundType =
            background.valueOr(1) == 1 ? StampOptions::Transparent : StampOptions::SolidBox;
    options.Quality = QualityFromName(settings.ReadSetting(keys::Quality, keys::defaults::Quality))
                          .value_or(options.Quality);
    return options;
}

} // namespace orvelle
