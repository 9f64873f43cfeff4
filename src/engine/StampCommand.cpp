#include "engine/StampCommand.h"

#include "engine/PictureOverlay.h"
#include "engine/Placement.h"

namespace orvelle {

QString FontSizeOption(const TextStamp& options, int points) {
    if (options.FontSizePercent <= 0)
        return QString::number(points);
    // The filter works out the size from each frame's own height.
    return QStringLiteral("h*%1/100").arg(options.FontSizePercent);
}

QString DrawTextFilter(const StampRunConstants& run, const TextStamp& options,
                       const QString& textOptions, const QString& frameRate,
                       const QString& escapedFontFile, std::optional<int> fittedSize) {
    QString filter =
        QStringLiteral("drawtext=fontfile=") +
        (escapedFontFile.isEmpty() ? run.escapedFontFile : escapedFontFile) + QLatin1Char(':') +
        textOptions + QStringLiteral(":rate=") + frameRate + run.placement +
        QStringLiteral(":fontsize=") +
        (fittedSize ? QString::number(*fittedSize) : FontSizeOption(options, run.fontSize)) +
        QStringLiteral(":fontcolor=0x") + ColorToHex(options.FontColor);
    if (options.BackgroundType == TextStamp::SolidBox)
        filter += QStringLiteral(":boxcolor=0x") + ColorToHex(options.BoxColor) +
                  QStringLiteral("@1:box=1");
    return filter;
}

namespace {

// One drawtext per span, each after a comma.
QString textFilters(const StampRunConstants& run, const TextStamp& options, const StampSpans& spans,
                    const QString& frameRate) {
    QString filters;
    for (const StampSpan& span : spans) {
        QString textOptions = QStringLiteral("text=") + span.escapedText;
        if (!span.escapedEnable.isEmpty())
            textOptions += QStringLiteral(":enable=") + span.escapedEnable;
        filters += QLatin1Char(',') + DrawTextFilter(run, options, textOptions, frameRate,
                                                     span.escapedFontFile, span.fittedSize);
    }
    return filters;
}

} // namespace

QString StampFilter(const StampRunConstants& run, const TextStamp& options, const StampSpans& spans,
                    const QString& frameRate, const DrawnStamps& further) {
    // yadif only touches frames marked interlaced, so progressive video passes unchanged.
    QString graph =
        QStringLiteral("yadif=deint=interlaced") + textFilters(run, options, spans, frameRate);
    int pictures = 0;
    for (const DrawnStamp& drawn : further) {
        if (drawn.stamp.kind == FurtherStamp::Picture) {
            graph = WithPictureOverlay(graph, drawn.stamp.picture, drawn.pictureReader,
                                       drawn.videoFormat, ++pictures);
            continue;
        }
        const TextStamp& text = drawn.stamp.text;
        StampRunConstants own = run;
        own.placement = PlacementText(text.Position, StampLineCount(text.StampText));
        own.fontSize = text.FontSize;
        graph += textFilters(own, text, drawn.spans, frameRate);
    }
    return graph;
}

bool NeedsFilterScript(const QString& filter) {
    return filter.toUtf8().size() >= 64 * 1024;
}

namespace {

// Options given without a stream specifier, each name followed by ":N" for output stream N.
QStringList forStream(const QStringList& options, int stream) {
    QStringList result = options;
    for (int i = 0; i + 1 < result.size(); i += 2)
        result[i] += QLatin1Char(':') + QString::number(stream);
    return result;
}

// The streams mapped and how each is written; the stamped one gets `filter`.
QStringList streamArguments(const StampTarget& target, const QString& filter) {
    const QList<PlannedStream> kept = target.streams.kept();
    QStringList arguments;
    for (const PlannedStream& stream : kept)
        arguments += {QStringLiteral("-map"), QStringLiteral("0:%1").arg(stream.source)};
    // Every tag and chapter of the source; stream tags and dispositions follow their streams.
    arguments += {QStringLiteral("-map_metadata"),
                  QStringLiteral("0"),
                  QStringLiteral("-map_chapters"),
                  QStringLiteral("0"),
                  QStringLiteral("-c"),
                  QStringLiteral("copy")};
    for (int out = 0; out < kept.size(); ++out) {
        const PlannedStream& stream = kept[out];
        const QString n = QString::number(out);
        if (stream.action == PlannedStream::Stamp) {
            if (target.filterScript.isEmpty())
                arguments += {QStringLiteral("-filter:") + n, filter};
            else
                arguments += {QStringLiteral("-filter_script:") + n, target.filterScript};
            arguments += {QStringLiteral("-c:") + n, target.video.encoder};
            arguments += forStream(target.video.options, out);
            // Every frame keeps its own time: a variable-rate source gets no repeated or
            // lost frames.
            arguments += {QStringLiteral("-fps_mode:") + n, QStringLiteral("passthrough")};
        } else if (stream.action == PlannedStream::Convert) {
            arguments += {QStringLiteral("-c:") + n, stream.encoder};
            arguments += forStream(stream.encoderOptions, out);
        }
    }
    return arguments;
}

} // namespace

ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const StampOptions& options, const StampSpans& spans,
                                 const QString& frameRate, const StampTarget& target) {
    return BuildStampCommand(run, source, StampFilter(run, options, spans, frameRate), target);
}

ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const QString& filter, const StampTarget& target) {
    // Only errors on the error stream, so the last line that is not a generic one says why;
    // no input is read and an existing file is replaced without a question, so the line
    // also runs unattended from a shell.
    QStringList arguments = {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                             QStringLiteral("error"),    QStringLiteral("-y"),
                             QStringLiteral("-i"),       source};
    arguments += streamArguments(target, filter);
    // The mark that tells a later run this file is a result it may replace.
    arguments += target.tagArguments;
    arguments += ResultMarkArguments(target.container);
    if (run.encoderThreads > 0)
        arguments += {QStringLiteral("-threads"), QString::number(run.encoderThreads)};
    if (!target.container.isEmpty())
        arguments += {QStringLiteral("-f"), target.container};
    arguments.append(target.output);
    return {run.encoderPath, arguments};
}

} // namespace orvelle
