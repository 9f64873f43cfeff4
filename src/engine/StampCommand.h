#pragma once

#include "engine/StampOptions.h"
#include "platform/ProcessCommand.h"

#include <QString>

namespace orvelle {

// What a run fixes once, before its first file.
struct StampRunConstants {
    QString encoderPath;
    QString placement;
    QString escapedFontFile;
    int fontSize = 24;
    // Threads for each encoder; 0 leaves the number to the encoder, which uses every core.
    int encoderThreads = 0;
};

// MP4 sources are those whose text after the last "." reads MP4 in any letter case.
bool IsMp4Source(const QString& source);

// What the encoder is told about one file beyond the stamp itself.
struct StampTarget {
    QString output;
    // The output format; empty leaves the choice to the encoder, by the output's extension.
    QString container;
    // An odd width or height gets one black column or row at the right or bottom, so that
    // encoders that need even sizes take the frame.
    bool padToEven = false;
};

// The drawtext filter chain for one file.
QString StampFilter(const StampRunConstants& run, const StampOptions& options,
                    const QString& escapedStampText, const QString& frameRate,
                    bool padToEven = false);

// The encoder's argument list for one file.
ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const StampOptions& options, const QString& escapedStampText,
                                 const QString& frameRate, const StampTarget& target);

} // namespace orvelle
