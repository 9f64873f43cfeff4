#pragma once

#include "engine/StampOptions.h"
#include "engine/StampSpan.h"
#include "platform/ProcessCommand.h"

#include <QList>
#include <QString>

namespace orvelle {

// What a run fixes once, before its first file.
struct StampRunConstants {
    QString encoderPath;
    QString placement;
    QString escapedFontFile;
    int fontSize = 24;
};

// One encoder command, held as the pieces it is made of: the same pieces give the argument
// list that is executed and the command-line text a person reads in logs.
class StampCommand {
public:
    struct Piece {
        QString text;
        bool quoted = false;
    };

    explicit StampCommand(QList<Piece> pieces) : m_pieces(std::move(pieces)) {}

    // The command line as text, with double quotes around paths and the filter.
    QString text() const;
    ProcessCommand processCommand() const;

private:
    QList<Piece> m_pieces;
};

// MP4 sources are those whose text after the last "." reads MP4 in any letter case.
bool IsMp4Source(const QString& source);

// One drawtext filter with the stamp's font, place and colours around `textOptions`, the
// options that say what it writes ("text=..." with its escaped text, and when).
QString DrawTextFilter(const StampRunConstants& run, const StampOptions& options,
                       const QString& textOptions, const QString& frameRate);

// The filter chain for one file: one drawtext per span of the stamp.
QString StampFilter(const StampRunConstants& run, const StampOptions& options,
                    const StampSpans& spans, const QString& frameRate);

StampCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                               const StampOptions& options, const StampSpans& spans,
                               const QString& frameRate, const QString& output);

} // namespace orvelle
