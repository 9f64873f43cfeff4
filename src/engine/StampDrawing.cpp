#include "engine/StampDrawing.h"

#include "engine/FilterEscaping.h"
#include "engine/RecordingStart.h"
#include "engine/StampTextResolver.h"

namespace orvelle {

StampSpans StampSpansFor(const StampOptions& options, const QString& source,
                         const MediaFacts& media, const QLocale& locale) {
    if (const std::optional<ClockFace> face = clockFaceOf(options.StampKind))
        if (const std::optional<RunningClock> clock =
                clockOfFile(*face, options.ShowMilliseconds, source, media, locale))
            return clock->spans();
    return {{EscapeStampText(options.StampText), {}}};
}

} // namespace orvelle
