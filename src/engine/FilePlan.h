#pragma once

#include "engine/StampCommand.h"
#include "platform/MediaInspector.h"

#include <QTemporaryDir>

#include <memory>

namespace orvelle {

// How one source becomes its result: the container, every stream's fate, the stamped
// stream's encoder, and a file for a filter chain too long for the command line.
struct FilePlan {
    StampTarget target;
    // Holds the filter script while the encoder runs; removed with the plan.
    std::unique_ptr<QTemporaryDir> scriptFolder;
    // Why the file cannot be stamped; empty when it can.
    QString failure;
    // What the result holds otherwise than the source beyond its streams (tags, HDR
    // descriptions, its container), as the user reads it.
    QStringList otherNotes;

    // Every note of the file: its streams' first.
    QStringList notes() const;

    // Puts a filter chain too long for the command line into a file of its own; false, with
    // the failure, when that file cannot be written.
    bool keepFilter(const QString& filter);
};

// The container a result named `output` of `source` is written in: the one its name says,
// else the one the source was read from; empty where neither has a muxer.
QString ResultContainer(const QString& output, const MediaFacts& source);

// The plan for `source` (its facts) written to `writtenPath` for the result `output`, at
// the chosen quality.
FilePlan PlanFile(const MediaFacts& source, const QString& output, const QString& writtenPath,
                  int quality);

} // namespace orvelle
