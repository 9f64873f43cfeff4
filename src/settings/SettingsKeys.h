#pragma once

#include <QString>

namespace orvelle::keys {

// The settings keys, exactly as they are stored, with the defaults their readers use.
inline const QString Position = QStringLiteral("Position");
inline const QString Combo6 = QStringLiteral("Combo6");
inline const QString Text5 = QStringLiteral("Text5");
inline const QString Backcolor = QStringLiteral("Backcolor");
inline const QString Color = QStringLiteral("Color");
inline const QString BackgroundType = QStringLiteral("Background Type");
inline const QString Check1 = QStringLiteral("Check1");
inline const QString Option8 = QStringLiteral("Option8");
inline const QString Option9 = QStringLiteral("Option9");
inline const QString OutputFolder = QStringLiteral("Output Folder");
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

namespace defaults {
inline const QString Position = QStringLiteral("Lower-right");
inline const QString Combo6 = QStringLiteral("Stamp your text on all images");
constexpr int Backcolor = 0;
constexpr int Color = 255;
constexpr int BackgroundType = 1;
constexpr int Check1 = 0;
constexpr int Option8 = 1;
constexpr int Option9 = 0;
inline const QString FontName = QStringLiteral("Arial");
constexpr int FontSize = 24;
inline const QString FontStyle = QStringLiteral("False");
inline const QString Extension = QStringLiteral("*");
} // namespace defaults

} // namespace orvelle::keys
