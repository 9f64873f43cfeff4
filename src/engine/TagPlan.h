#pragma once

#include "platform/MediaInspector.h"

#include <QString>
#include <QStringList>

namespace orvelle {

// How the container's tags of the source are written into the result.
struct TagPlan {
    // The muxer's options for them ("-movflags +use_metadata_tags").
    QStringList arguments;
    // Tags the result holds in another form than the source, or not at all, as the user
    // reads it.
    QStringList notes;
};

// An MP4 holds tags of one kind: iTunes tags, which the muxer writes only for the names it
// knows, or QuickTime keys, which it writes for every name. The result takes keys where the
// source has a tag iTunes tags cannot hold (a phone's "com.android.capture.fps"), iTunes
// tags otherwise, and where a cover picture needs them (keys would lose it).
TagPlan PlanTags(const MediaFacts& source, const QString& container);

} // namespace orvelle
