#pragma once

#include "engine/FurtherStamps.h"
#include "engine/StampOptions.h"
#include "engine/StampSpan.h"
#include "engine/StreamPlan.h"
#include "engine/VideoEncoding.h"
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

// The drawtext font size: the points, or the share of the frame's height the options ask for.
QString FontSizeOption(const TextStamp& options, int points);

// One drawtext filter with the stamp's font, place and colours around `textOptions`, the
// options that say what it writes ("text=..." with its escaped text, and when). A font file
// given draws instead of the run's, and a size given instead of the chosen one.
QString DrawTextFilter(const StampRunConstants& run, const TextStamp& options,
                       const QString& textOptions, const QString& frameRate,
                       const QString& escapedFontFile = {},
                       std::optional<int> fittedSize = std::nullopt);

// What the encoder is told about one file beyond the stamp itself.
struct StampTarget {
    QString output;
    // The output format ("mp4", "matroska").
    QString container;
    // How the container's tags are written ("-movflags +use_metadata_tags").
    QStringList tagArguments;
    // Every stream of the source and what becomes of it.
    StreamPlan streams;
    VideoEncoding video;
    // A file that holds the filter chain, for chains too long for one argument; empty puts
    // the chain on the command line.
    QString filterScript;
};

// Whether a filter chain this long goes into a file rather than onto the command line:
// one argument of the command line holds at most 128 KiB on Linux.
bool NeedsFilterScript(const QString& filter);

// The filter graph for one file: one drawtext per span of the first stamp, then each further
// stamp in order.
QString StampFilter(const StampRunConstants& run, const TextStamp& options, const StampSpans& spans,
                    const QString& frameRate, const DrawnStamps& further = {});

// The encoder's argument list for one file.
ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const StampOptions& options, const StampSpans& spans,
                                 const QString& frameRate, const StampTarget& target);
// The same around a filter chain already built by StampFilter.
ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const QString& filter, const StampTarget& target);

} // namespace orvelle
