/*
 * Converts the stamps after the first between a list of FurtherStamp and the "Further Stamps"
 * settings array, with one entry of key-to-text pairs per stamp. Reading dispatches on each
 * entry's Type to textOf or pictureOf. These start from the stamp's defaults and take a stored
 * text only when it converts and is in range. Writing goes back through entryOf. A picture whose
 * file no longer exists is reported and kept without a file.
 */
#include "settings/StoredStamps.h"

#include "engine/ClockCorrection.h"
#include "engine/Placement.h"
#include "engine/StampTextResolver.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>

namespace orvelle {

namespace {

using Entry = SettingsStore::Entry;

// An absent or unknown position keeps the fallback the caller passes, which is the stamp's
// default.
QString positionOf(const Entry& entry, const QString& fallback) {
    const QString position = entry.value(keys::stamp::Position);
    return positionNames().contains(position) ? position : fallback;
}

double numberOf(const Entry& entry, const QString& key, double fallback) {
    return settingToNumber(entry.value(key)).valueOr(fallback);
}

// Begins from a default TextStamp, so a missing or unconvertible key leaves that field as it was.
// A missing key reads as empty text, which converts to no number.
TextStamp textOf(const Entry& entry) {
    TextStamp text;
    text.Position = positionOf(entry, text.Position);
    if (const int kind = int(stampKindNames().indexOf(entry.value(keys::stamp::Kind))); kind >= 0)
        text.StampKind = kind;
    text.StampText = entry.value(keys::stamp::Text);
    // The two-argument value keeps the default font name only when the key is absent. A stored
    // empty name is kept as empty.
    text.FontName = entry.value(keys::stamp::FontName, text.FontName);
    text.FontSize = settingToInt16(entry.value(keys::stamp::FontSize)).valueOr(text.FontSize);
    // A negative share is raised to 0, which means a size in points.
    text.FontSizePercent = qMax(0.0, numberOf(entry, keys::stamp::SizePercent, 0));
    text.FontColor =
        ColorValue(settingToInt32(entry.value(keys::stamp::Color)).valueOr(int(text.FontColor)));
    text.BoxColor =
        ColorValue(settingToInt32(entry.value(keys::stamp::Backcolor)).valueOr(int(text.BoxColor)));
    // Only a stored 2 gives a solid box. An absent key or any other value gives transparent.
    text.BackgroundType = numberOf(entry, keys::stamp::BackgroundType, 1) == 2
                              ? TextStamp::SolidBox
                              : TextStamp::Transparent;
    text.ShowMilliseconds = settingToInt16(entry.value(keys::stamp::Milliseconds)).valueOr(0) != 0;
    text.ClockCorrectionSeconds =
        parseClockCorrection(entry.value(keys::stamp::ClockCorrection)).value_or(0);
    return text;
}

PictureStamp pictureOf(const Entry& entry) {
    PictureStamp picture;
    picture.File = entry.value(keys::stamp::Picture);
    picture.Position = positionOf(entry, picture.Position);
    const double size = numberOf(entry, keys::stamp::Size, picture.SizePercent);
    // The size is kept only within (0, 100]; a stored 150 or 0 leaves the default size.
    if (size > 0 && size <= 100)
        picture.SizePercent = size;
    // Truncated before bounding: 55.9 gives 55, 120 gives 100, and -5 gives 0.
    picture.OpacityPercent =
        qBound(0, int(numberOf(entry, keys::stamp::Opacity, picture.OpacityPercent)), 100);
    return picture;
}

Entry entryOf(const FurtherStamp& stamp) {
    if (stamp.kind == FurtherStamp::Picture) {
        const PictureStamp& picture = stamp.picture;
        // A picture entry holds only its five picture keys, and pictureOf reads nothing else back.
        return {{keys::stamp::Type, keys::stamp::PictureType},
                {keys::stamp::Picture, picture.File},
                {keys::stamp::Position, picture.Position},
                {keys::stamp::Size, QString::number(picture.SizePercent)},
                {keys::stamp::Opacity, QString::number(picture.OpacityPercent)}};
    }
    const TextStamp& text = stamp.text;
    // The kind is written by its name in stampKindNames, not by its index, matching how textOf
    // looks it up.
    return {{keys::stamp::Type, keys::stamp::TextType},
            {keys::stamp::Position, text.Position},
            {keys::stamp::Kind, stampKindNames().value(text.StampKind)},
            {keys::stamp::Text, text.StampText},
            {keys::stamp::FontName, text.FontName},
            {keys::stamp::FontSize, QString::number(text.FontSize)},
            {keys::stamp::SizePercent, QString::number(text.FontSizePercent)},
            {keys::stamp::Color, QString::number(int(text.FontColor))},
            {keys::stamp::Backcolor, QString::number(int(text.BoxColor))},
            {keys::stamp::BackgroundType, QString::number(text.BackgroundType)},
            {keys::stamp::Milliseconds,
             text.ShowMilliseconds ? QStringLiteral("1") : QStringLiteral("0")},
            {keys::stamp::ClockCorrection, clockCorrectionText(text.ClockCorrectionSeconds)}};
}

} // namespace

StoredStamps storedFurtherStamps(const SettingsStore& settings) {
    StoredStamps stored;
    for (const Entry& entry : settings.ReadArray(keys::FurtherStamps)) {
        FurtherStamp stamp;
        // Any Type other than "picture", including a missing one, is read as a text stamp.
        if (entry.value(keys::stamp::Type) == keys::stamp::PictureType) {
            stamp.kind = FurtherStamp::Picture;
            stamp.picture = pictureOf(entry);
            // An empty file name is left alone. A named file that is not an existing regular file
            // goes to gonePictures and is cleared, so the stamp keeps its place in the list but
            // draws nothing.
            if (!stamp.picture.File.isEmpty() && !QFileInfo(stamp.picture.File).isFile()) {
                stored.gonePictures.append(stamp.picture.File);
                stamp.picture.File.clear();
            }
        } else {
            stamp.text = textOf(entry);
        }
        stored.stamps.append(stamp);
    }
    return stored;
}

void storeFurtherStamps(SettingsStore& settings, const QList<FurtherStamp>& stamps) {
    QList<Entry> entries;
    for (const FurtherStamp& stamp : stamps)
        entries.append(entryOf(stamp));
    // An empty list makes WriteArray remove the array entirely.
    settings.WriteArray(keys::FurtherStamps, entries);
}

} // namespace orvelle
