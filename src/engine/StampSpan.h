#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace orvelle {

// One drawtext filter's share of a stamp: its text, escaped for the filter, and, when it shows
// on a part of the video only, the timeline expression (escaped too) that says on which frames.
struct StampSpan {
    QString escapedText;
    QString escapedEnable;
    // The font file that has every character of the text, escaped; empty for the run's font.
    QString escapedFontFile;
    // The size in pixels that keeps the stamp inside the frame, where the chosen one would
    // not; nothing for the chosen size.
    std::optional<int> fittedSize = std::nullopt;
};

using StampSpans = QList<StampSpan>;

} // namespace orvelle
