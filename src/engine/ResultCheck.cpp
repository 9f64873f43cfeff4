#include "engine/ResultCheck.h"

#include "engine/EncoderMessages.h"
#include "platform/MediaInspector.h"

#include <algorithm>

namespace orvelle {

namespace {

// Frames the result may lack against the source's length before it counts as short:
// containers round a length to their own time steps.
constexpr double kFramesOfSlack = 2;

QString shortfall(const MediaFacts& source, const MediaFacts& result, int frameRate) {
    if (!source.durationSeconds)
        return {};
    const double expected = *source.durationSeconds;
    const double read = result.durationSeconds.value_or(0);
    if (read >= expected - kFramesOfSlack / std::max(1, frameRate))
        return {};
    return QStringLiteral("the source is damaged: %1 s of %2 s could be read")
        .arg(read, 0, 'f', 1)
        .arg(expected, 0, 'f', 1);
}

} // namespace

QString ResultProblem(const ProcessOutcome& outcome, const QString& stagedPath,
                      const QString& output, const MediaFacts& source, int frameRate) {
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
    return shortfall(source, result, frameRate);
}

} // namespace orvelle
