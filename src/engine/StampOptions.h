#pragma once

#include "engine/ColorValue.h"

#include <QList>
#include <QString>

namespace orvelle {

// What one text stamp writes and how it looks.
struct TextStamp {
    enum Background { Transparent = 1, SolidBox = 2 };

    QString Position = QStringLiteral("Lower-right");
    QString FontName = QStringLiteral("Arial");
    int FontSize = 24;
    // When above 0, the text is this many hundredths of the video's height tall instead of
    // `FontSize` points, so that videos of any size look alike.
    double FontSizePercent = 0;
    QString StampText;
    int StampKind = 0;
    // The running kinds' clocks show milliseconds; no other kind's text depends on it.
    bool ShowMilliseconds = false;
    // Added to the recording's start that the running clocks count from: a camera's clock
    // that was wrong.
    qint64 ClockCorrectionSeconds = 0;
    int BackgroundType = Transparent;
    ColorValue FontColor = 0x0000FF;
    ColorValue BoxColor = 0x000000;

    bool operator==(const TextStamp& other) const {
        return Position == other.Position && FontName == other.FontName &&
               FontSize == other.FontSize && FontSizePercent == other.FontSizePercent &&
               StampText == other.StampText && StampKind == other.StampKind &&
               ShowMilliseconds == other.ShowMilliseconds &&
               ClockCorrectionSeconds == other.ClockCorrectionSeconds &&
               BackgroundType == other.BackgroundType && FontColor == other.FontColor &&
               BoxColor == other.BoxColor;
    }
};

// A picture file drawn over the video with its own transparency.
struct PictureStamp {
    QString File;
    // The picture's height as hundredths of the video's height; a picture wider than the
    // frame at that height is drawn smaller, so that all of it shows.
    double SizePercent = 10;
    int OpacityPercent = 100;
    QString Position = QStringLiteral("Upper-right");
};

// A stamp drawn after the first one: a text or a picture.
struct FurtherStamp {
    enum Kind { Text, Picture };

    Kind kind = Text;
    TextStamp text;
    PictureStamp picture;
};

// Every choice of the window that a stamping run consults, as a plain value. Its own text
// stamp is the first one drawn; the further stamps follow it in order.
struct StampOptions : TextStamp {
    // How the stamped video is encoded: with the source's look at about its size, smaller at
    // some loss, or visually lossless whatever the size.
    enum VideoQuality { LikeSource = 0, Smaller = 1, Best = 2 };

    bool SaveToFolder = true;
    QString OutputFolder;
    int Quality = LikeSource;
    QList<FurtherStamp> FurtherStamps;
};

} // namespace orvelle
