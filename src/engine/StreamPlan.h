#pragma once

#include "platform/MediaInspector.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvelle {

// What becomes of one stream of the source in the result.
struct PlannedStream {
    enum Action { Stamp, Copy, Convert, LeaveOut };

    int source = 0;
    StreamFacts::Kind kind = StreamFacts::Other;
    Action action = Copy;
    // The codec the result holds for it; for the stamped stream, its encoder's codec.
    QString codec;
    // The encoder of a converted stream and its options, each option's name given without
    // its stream specifier ("-b", "256k").
    QString encoder;
    QStringList encoderOptions;
    // Why a stream is converted or left out, as the user reads it.
    QString note;
};

struct StreamPlan {
    QList<PlannedStream> streams;

    // The notes of converted and left-out streams, in stream order.
    QStringList notes() const;
    // The streams the result holds, in its own order.
    QList<PlannedStream> kept() const;
};

// The container as the user knows it ("MP4", "Matroska") for notes.
QString ContainerTitle(const QString& container);

// Every stream of `source` mapped into a file the encoder writes as `container`: the stamped
// video stream encoded with `videoCodec`, the rest copied where the container holds them,
// converted to the nearest thing it holds, or left out with a reason.
StreamPlan PlanStreams(const MediaFacts& source, const QString& container,
                       const QString& videoCodec);

} // namespace orvelle
