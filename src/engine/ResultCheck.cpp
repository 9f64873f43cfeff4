#include "engine/ResultCheck.h"

#include "engine/EncoderMessages.h"
#include "engine/StreamPlan.h"
#include "platform/MediaInspector.h"

#include <algorithm>

namespace orvelle {

namespace {

// Frames the result may lack against the source's length before it counts as short:
// containers round a length to their own time steps.
constexpr double kFramesOfSlack = 2;

// How long a file plays: its length less the time before its first frame, which some
// containers count in and others do not (a source whose frames start late keeps its
// length, a result written from it starts at 0).
double playingTime(const MediaFacts& facts) {
    return facts.durationSeconds.value_or(0) - std::max(0.0, facts.startSeconds.value_or(0));
}

QString shortfall(const MediaFacts& source, const MediaFacts& result, int frameRate) {
    if (!source.durationSeconds)
        return {};
    const double expected = playingTime(source);
    const double read = playingTime(result);
    if (read >= expected - kFramesOfSlack / std::max(1, frameRate))
        return {};
    return QStringLiteral("the source is damaged: %1 s of %2 s could be read")
        .arg(read, 0, 'f', 1)
        .arg(expected, 0, 'f', 1);
}

QString streamName(const PlannedStream& stream) {
    static const char* const kinds[] = {"video", "audio",      "subtitle",
                                        "data",  "attachment", "other"};
    return QStringLiteral("%1 stream %2 (%3)")
        .arg(QLatin1String(kinds[stream.kind]))
        .arg(stream.source)
        .arg(stream.codec);
}

// Each planned stream, in the result's order, of its kind and codec.
QString missingStream(const StreamPlan& plan, const MediaFacts& result) {
    const QList<PlannedStream> kept = plan.kept();
    for (int i = 0; i < kept.size(); ++i) {
        if (i >= result.streams.size())
            return QStringLiteral("the result lacks the %1").arg(streamName(kept[i]));
        const StreamFacts& got = result.streams[i];
        // The stamped stream's codec is named by its encoder, which may differ from the
        // name the result reads (wrapped_avframe is read as rawvideo).
        const bool codecDiffers =
            kept[i].action != PlannedStream::Stamp && got.codec != kept[i].codec;
        if (got.kind != kept[i].kind || codecDiffers)
            return QStringLiteral("the result holds %1 in place of the %2")
                .arg(got.codec, streamName(kept[i]));
    }
    return {};
}

} // namespace

QString ResultProblem(const ProcessOutcome& outcome, const QString& stagedPath,
                      const QString& output, const MediaFacts& source, const StreamPlan& plan,
                      int frameRate) {
    if (outcome.stopped)
        return QStringLiteral("stopped before the end");
    if (!outcome.started)
        return QStringLiteral("the encoder could not be started");
    if (outcome.crashed)
        return QStringLiteral("the encoder crashed");
    const auto aboutOutput = [&](QString text) { return text.replace(stagedPath, output); };
    // What the encoder said about writing the result comes first: a full disk also leaves a
    // short or unreadable file, with an exit code of 0.
    const QString writing = EncoderLineAbout(outcome.errorOutput, stagedPath);
    if (!writing.isEmpty())
        return aboutOutput(writing);
    if (outcome.exitCode != 0) {
        const QString said = EncoderErrorLine(outcome.errorOutput);
        return said.isEmpty()
                   ? QStringLiteral("the encoder ended with code %1").arg(outcome.exitCode)
                   : aboutOutput(said);
    }
    const MediaFacts result = InspectMedia(stagedPath);
    if (!result.opened())
        return QStringLiteral("the result cannot be read: ") + aboutOutput(result.error);
    if (!result.hasVideo)
        return QStringLiteral("the result holds no video");
    const QString missing = missingStream(plan, result);
    if (!missing.isEmpty())
        return missing;
    return shortfall(source, result, frameRate);
}

} // namespace orvelle
