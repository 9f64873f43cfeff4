#pragma once

#include <QString>

namespace orvelle::keys {

// The settings keys, exactly as they are stored, with the defaults their readers use. Several
// keys carry the name of the control that first stored them; the constants say what they hold.
inline const QString Position = QStringLiteral("Position");
inline const QString StampKind = QStringLiteral("Combo6");
inline const QString StampText = QStringLiteral("Text5");
inline const QString Backcolor = QStringLiteral("Backcolor");
inline const QString Color = QStringLiteral("Color");
inline const QString BackgroundType = QStringLiteral("Background Type");
inline const QString ShowMilliseconds = QStringLiteral("Check1");
// The user's own text (kind 0) and own pattern, kept while other kinds are chosen.
inline const QString OwnText = QStringLiteral("Own Text");
inline const QString OwnPattern = QStringLiteral("Own Pattern");
// ±[D:]HH:MM:SS added to the recording's start the running clocks count from.
inline const QString ClockCorrection = QStringLiteral("Clock Correction");
// "1" when the size is a share of the video's height, kept under "Size Percent".
inline const QString SizeInPercent = QStringLiteral("Size In Percent");
inline const QString SizePercent = QStringLiteral("Size Percent");
inline const QString SaveToChosenFolder = QStringLiteral("Option8");
inline const QString SaveBesideSource = QStringLiteral("Option9");
inline const QString OutputFolder = QStringLiteral("Output Folder");
// How the stamped video is encoded: "like-source", "smaller" or "best".
inline const QString Quality = QStringLiteral("Quality");
inline const QString LastFolderDot = QStringLiteral("LastFolderDot");
inline const QString FontName = QStringLiteral("FontName");
inline const QString FontSize = QStringLiteral("FontSize");
inline const QString FontBold = QStringLiteral("FontBold");
inline const QString FontItalic = QStringLiteral("FontItalic");
inline const QString FontStrikeThru = QStringLiteral("FontStrikeThru");
inline const QString FontUnderLine = QStringLiteral("FontUnderLine");
inline const QString Snapshot = QStringLiteral("Snapshot");
inline const QString Extension = QStringLiteral("Extension");
inline const QString LastFolder = QStringLiteral("LastFolder");
// The folder of the files last chosen with the file dialog, where it opens next.
inline const QString LastFileFolder = QStringLiteral("LastFileFolder");
// How many files are stamped at once: "Automatic" or a number.
inline const QString FilesAtOnce = QStringLiteral("Files At Once");
// Where the window was and how large, in the screen's own coordinates, when it was closed.
inline const QString WindowLeft = QStringLiteral("Window Left");
inline const QString WindowTop = QStringLiteral("Window Top");
inline const QString WindowWidth = QStringLiteral("Window Width");
inline const QString WindowHeight = QStringLiteral("Window Height");
inline const QString WindowMaximized = QStringLiteral("Window Maximized");
// A window placement key as kept for a screen at `scale`: the plain key at 1x, else one of
// its own ("Window Width at 2x"), so that closing at one scale keeps the size of another.
inline QString atScale(const QString& key, qreal scale) {
    return qFuzzyCompare(scale, 1.0) ? key : key + QStringLiteral(" at %1x").arg(scale);
}
// The chosen font last said to be missing, so that it is said once.
inline const QString MissingFontTold = QStringLiteral("Missing Font Told");

// The stamps after the first text stamp (which keeps the keys above), an array of entries
// with the keys of `keys::stamp`.
inline const QString FurtherStamps = QStringLiteral("Further Stamps");

namespace stamp {
// "text" or "picture".
inline const QString Type = QStringLiteral("Type");
inline const QString Position = QStringLiteral("Position");
// A text stamp's kind by its name in the window's list, as under "Combo6".
inline const QString Kind = QStringLiteral("Kind");
inline const QString Text = QStringLiteral("Text");
inline const QString FontName = QStringLiteral("FontName");
inline const QString FontSize = QStringLiteral("FontSize");
// The text's size as a share of the video's height; 0 or absent for a size in points.
inline const QString SizePercent = QStringLiteral("Size Percent");
inline const QString Color = QStringLiteral("Color");
inline const QString Backcolor = QStringLiteral("Backcolor");
inline const QString BackgroundType = QStringLiteral("Background Type");
inline const QString Milliseconds = QStringLiteral("Milliseconds");
inline const QString ClockCorrection = QStringLiteral("Clock Correction");
// A picture stamp's file, its height as a share of the video's, its opacity in percent.
inline const QString Picture = QStringLiteral("Picture");
inline const QString Size = QStringLiteral("Size");
inline const QString Opacity = QStringLiteral("Opacity");
inline const QString TextType = QStringLiteral("text");
inline const QString PictureType = QStringLiteral("picture");
} // namespace stamp

namespace defaults {
inline const QString Position = QStringLiteral("Lower-right");
inline const QString StampKind = QStringLiteral("Stamp your text on all images");
constexpr int Backcolor = 0;
constexpr int Color = 255;
constexpr int BackgroundType = 1;
constexpr int ShowMilliseconds = 0;
constexpr int SaveToChosenFolder = 1;
constexpr int SaveBesideSource = 0;
inline const QString FontName = QStringLiteral("Arial");
constexpr int FontSize = 24;
inline const QString ClockCorrection = QStringLiteral("+00:00:00");
constexpr int SizeInPercent = 0;
constexpr int SizePercent = 4;
inline const QString FontStyle = QStringLiteral("False");
inline const QString Extension = QStringLiteral("*");
inline const QString FilesAtOnce = QStringLiteral("Automatic");
inline const QString Quality = QStringLiteral("like-source");
} // namespace defaults

} // namespace orvelle::keys
