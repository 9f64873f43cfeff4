#include "engine/StampCommand.h"

namespace orvelle {

QString StampCommand::text() const {
    QStringList parts;
    for (const Piece& piece : m_pieces)
        parts.append(piece.quoted ? QLatin1Char('"') + piece.text + QLatin1Char('"') : piece.text);
    return parts.join(QLatin1Char(' '));
}

ProcessCommand StampCommand::processCommand() const {
    ProcessCommand command;
    if (m_pieces.isEmpty())
        return command;
    command.program = m_pieces.first().text;
    for (qsizetype i = 1; i < m_pieces.size(); ++i)
        command.arguments.append(m_pieces[i].text);
    return command;
}

bool IsMp4Source(const QString& source) {
    return source.mid(source.lastIndexOf(QLatin1Char('.')) + 1).toUpper() == QStringLiteral("MP4");
}

QString DrawTextFilter(const StampRunConstants& run, const StampOptions& options,
                       const QString& textOptions, const QString& frameRate) {
    QString filter = QStringLiteral("drawtext=fontfile=") + run.escapedFontFile + QLatin1Char(':') +
                     textOptions + QStringLiteral(":rate=") + frameRate + run.placement +
                     QStringLiteral(":fontsize=") + QString::number(run.fontSize) +
                     QStringLiteral(":fontcolor=0x") + ColorToHex(options.FontColor);
    if (options.BackgroundType == StampOptions::SolidBox)
        filter += QStringLiteral(":boxcolor=0x") + ColorToHex(options.BoxColor) +
                  QStringLiteral("@1:box=1");
    return filter;
}

QString StampFilter(const StampRunConstants& run, const StampOptions& options,
                    const StampSpans& spans, const QString& frameRate) {
    // yadif only touches frames marked interlaced, so progressive video passes unchanged.
    QStringList filters = {QStringLiteral("yadif=deint=interlaced")};
    for (const StampSpan& span : spans) {
        QString textOptions = QStringLiteral("text=") + span.escapedText;
        if (!span.escapedEnable.isEmpty())
            textOptions += QStringLiteral(":enable=") + span.escapedEnable;
        filters.append(DrawTextFilter(run, options, textOptions, frameRate));
    }
    return filters.join(QLatin1Char(','));
}

StampCommand BuildStampCommand(const StampRunConstants& run, const QString& source,
                               const StampOptions& options, const StampSpans& spans,
                               const QString& frameRate, const QString& output) {
    const bool mp4 = IsMp4Source(source);
    QList<StampCommand::Piece> pieces = {
        {run.encoderPath, true}, {QStringLiteral("-i")}, {source, true}};
    if (mp4)
        pieces += {{QStringLiteral("-crf")}, {QStringLiteral("23")}};
    pieces += {{QStringLiteral("-vf")}, {StampFilter(run, options, spans, frameRate), true}};
    if (mp4)
        pieces += {{QStringLiteral("-preset")}, {QStringLiteral("ultrafast")}};
    else
        pieces += {{QStringLiteral("-q:v")}, {QStringLiteral("1")}};
    pieces += {{output, true}};
    return StampCommand(std::move(pieces));
}

} // namespace orvelle
