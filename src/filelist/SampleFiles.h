#pragma once

#include <QString>
#include <QStringList>

namespace orvelle {

class VideoList;

// The key the sample record is scrambled with.
inline const QString kSampleKey = QStringLiteral("tarnwick");

// A reversible scramble of the text's UTF-8 bytes with a key: each byte plus the key's byte
// at that place, wrapping past 255 to 1. The result holds one character per byte (1-255).
QString ScrambleText(const QString& text, const QString& key);
QString UnscrambleText(const QString& scrambled, const QString& key);

// The sample record: the full paths of the files in the sample folder, joined with "|"
// and scrambled.
QString BuildSampleList(const QString& folder);

// The paths of a sample record that exist and are not queued yet, in their stored order.
QStringList SamplesToLoad(const QString& record, const VideoList& list);

// Whether some entry's text is exactly the path, letter case included.
bool IsPathInList(const VideoList& list, const QString& path);

} // namespace orvelle
