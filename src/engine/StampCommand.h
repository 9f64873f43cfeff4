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
};

// MP4 sources are those whose text after the last "." reads MP4 in any letter case.
bool IsMp4Source(const QString& source);

// The drawtext filter chain for one file.
QString StampFilter(const StampRunConstants& run, const StampOptions& options,
                    const QString& escapedStampText, const QString& frameRate);

// The encoder's argument list for one file. `container` names the output format; empty
// leaves the choice to the encoder, by the output's extension.
ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const StampOptions& options, const QString& escapedStampText,
                                 const QString& frameRate, const QString& output,
                                 const QString& container = {});

} // namespace orvelle
