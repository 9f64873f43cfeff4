#pragma once

#include "engine/StampOptions.h"
#include "engine/StampSpan.h"
#include "platform/MediaInspector.h"

#include <QLocale>
#include <QString>

namespace orvelle {

// What the encoder draws on `source`: for a running kind the clock of its recording (known
// from `media`, the source's facts), span by span; otherwise, and when that clock cannot be
// had, the stamp text as it stands.
StampSpans StampSpansFor(const StampOptions& options, const QString& source,
                         const MediaFacts& media, const QLocale& locale = QLocale());

} // namespace orvelle
