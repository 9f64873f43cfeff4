#include "engine/StampCommand.h"

namespace orvelle {

bool IsMp4Source(const QString& source) {
    return source.mid(source.lastIndexOf(QLatin1Char('.')) + 1).toUpper() == QStringLiteral("MP4");
}

QString FontSizeOption(const StampOptions& options, int points) {
    if (options.FontSizePercent <= 0)
        return QString::number(points);
    // The filter works out the size from each frame's own height.
    return QStringLiteral("h*%1/100").arg(options.FontSizePercent);
}

QString DrawTextFilter(const StampRunConstants& run, const StampOptions& options,
                       const QString& textOptions, const QString& frameRate,
                       const QString& escapedFontFile) {
    QString filter = QStringLiteral("drawtext=fontfile=") +
                     (escapedFontFile.isEmpty() ? run.escapedFontFile : escapedFontFile) +
                     QLatin1Char(':') + textOptions + QStringLiteral(":rate=") + frameRate +
                     run.placement + QStringLiteral(":fontsize=") +
                     FontSizeOption(options, run.fontSize) + QStringLiteral(":fontcolor=0x") +
                     ColorToHex(options.FontColor);
    if (options.BackgroundType == StampOptions::SolidBox)
        filter += QStringLiteral(":boxcolor=0x") + ColorToHex(options.BoxColor) +
                  QStringLiteral("@1:box=1");
    return filter;
}

QString StampFilter(const StampRunConstants& run, const StampOptions& options,
                    const StampSpans& spans, const QString& frameRate, bool padToEven) {
    // yadif only touches frames marked interlaced, so progressive video passes unchanged.
    QStringList filters = {QStringLiteral("yadif=deint=interlaced")};
    for (const StampSpan& span : spans) {
        QString textOptions = QStringLiteral("text=") + span.escapedText;
        if (!span.escapedEnable.isEmpty())
            textOptions += QStringLiteral(":enable=") + span.escapedEnable;
        filters.append(DrawTextFilter(run, options, textOptions, frameRate, span.escapedFontFile));
    }
    // After the text, so the stamp is placed on the picture itself.
    if (padToEven)
        filters.append(QStringLiteral("pad=ceil(iw/2)*2:ceil(ih/2)*2"));
    return filters.join(QLatin1Char(','));
}

ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const StampOptions& options, const StampSpans& spans,
                                 const QString& frameRate, const StampTarget& target) {
    const bool mp4 = IsMp4Source(source);
    // Only errors on the error stream, so the last line that is not a generic one says why;
    // no input is read and an existing file is replaced without a question, so the line
    // also runs unattended from a shell.
    QStringList arguments = {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                             QStringLiteral("error"),    QStringLiteral("-y"),
                             QStringLiteral("-i"),       source};
    if (mp4)
        arguments += {QStringLiteral("-crf"), QStringLiteral("23")};
    arguments +=
        {QStringLiteral("-vf"), StampFilter(run, options, spans, frameRate, target.padToEven)};
    // Every frame keeps its own time: a variable-rate source gets no repeated or lost frames.
    arguments += {QStringLiteral("-fps_mode"), QStringLiteral("passthrough")};
    if (mp4)
        arguments += {QStringLiteral("-preset"), QStringLiteral("ultrafast")};
    else
        arguments += {QStringLiteral("-q:v"), QStringLiteral("1")};
    if (run.encoderThreads > 0)
        arguments += {QStringLiteral("-threads"), QString::number(run.encoderThreads)};
    if (!target.container.isEmpty())
        arguments += {QStringLiteral("-f"), target.container};
    arguments.append(target.output);
    return {run.encoderPath, arguments};
}

} // namespace orvelle
