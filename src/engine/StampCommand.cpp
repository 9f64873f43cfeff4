#include "engine/StampCommand.h"

namespace orvelle {

bool IsMp4Source(const QString& source) {
    return source.mid(source.lastIndexOf(QLatin1Char('.')) + 1).toUpper() == QStringLiteral("MP4");
}

QString StampFilter(const StampRunConstants& run, const StampOptions& options,
                    const QString& escapedStampText, const QString& frameRate, bool padToEven) {
    // yadif only touches frames marked interlaced, so progressive video passes unchanged.
    QString filter = QStringLiteral("yadif=deint=interlaced,drawtext=fontfile=") +
                     run.escapedFontFile + QStringLiteral(":text=") + escapedStampText +
                     QStringLiteral(":rate=") + frameRate + run.placement +
                     QStringLiteral(":fontsize=") + QString::number(run.fontSize) +
                     QStringLiteral(":fontcolor=0x") + ColorToHex(options.FontColor);
    if (options.BackgroundType == StampOptions::SolidBox)
        filter += QStringLiteral(":boxcolor=0x") + ColorToHex(options.BoxColor) +
                  QStringLiteral("@1:box=1");
    // After the text, so the stamp is placed on the picture itself.
    if (padToEven)
        filter += QStringLiteral(",pad=ceil(iw/2)*2:ceil(ih/2)*2");
    return filter;
}

ProcessCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                                 const StampOptions& options, const QString& escapedStampText,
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
    arguments += {QStringLiteral("-vf"),
                  StampFilter(run, options, escapedStampText, frameRate, target.padToEven)};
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
