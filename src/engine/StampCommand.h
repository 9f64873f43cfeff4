#pragma once

#include "engine/StampOptions.h"
#include "engine/StampSpan.h"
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

// The drawtext font size: the points, or the share of the frame's height the options ask for.
QString FontSizeOption(const StampOptions& options, int points);

// One drawtext filter with the stamp's font, place and colours around `textOptions`, the
// options that say what it writes ("text=..." with its escaped text, and when). A font file
// given draws instead of the run's.
QString DrawTextFilter(const StampRunConstants& run, const StampOptions& options,
                       const QString& textOptions, const QString& frameRate,
                       const QString& escapedFontFile = {});

// What the encoder is told about one file beyond the stamp itself.
struct StampTarget {
    QString output;
    // The output format; empty leaves the choice to the encoder, by the output's extension.
    QString container;
    // An odd width or height gets one black column or row at the right or bottom, so that
    // encoders that need even sizes take the frame.
    bool padToEven = false;
};

// The filter chain for one file: one drawtext per span of the stamp.
QString StampFilter(const StampRunConstants& run, const StampOptions& options,
                    const StampSpans& spans, const QString& frameRate, bool padToEven = false);

// The encoder's argument list for one file.
ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const StampOptions& options, const StampSpans& spans,
                                 const QString& frameRate, const StampTarget& target);

} // namespace orvelle
