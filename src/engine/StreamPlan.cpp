/*
 * Decides what a stamping run does with each stream of a source when writing a given container.
 * The chosen video stream is stamped in the new codec. A chapter track is dropped when the source
 * has chapters. Every other stream is copied when the container holds it; otherwise it is
 * converted (audio to a held codec with an available encoder, text subtitles to the container's
 * text format) or left out. Each conversion or omission gets a note naming the stream, which
 * StreamPlan's notes and kept read back. holds combines a fixed MPEG-TS table, rules for
 * attachments and cover pictures, and ContainerHoldsCodec for everything else.
 */
#include "engine/StreamPlan.h"

#include <QHash>
#include <QSet>

namespace orvelle {

namespace {

// Subtitles in these codecs are text, so they can be re-encoded into another text format. Picture
// subtitles are absent and are left out wherever they are not held.
const QSet<QString> kTextSubtitles = {QStringLiteral("subrip"),   QStringLiteral("ass"),
                                      QStringLiteral("ssa"),      QStringLiteral("webvtt"),
                                      QStringLiteral("mov_text"), QStringLiteral("text")};

bool isMatroska(const QString& container) {
    return container == QStringLiteral("matroska");
}

bool isQuickTime(const QString& container) {
    return container == QStringLiteral("mp4") || container == QStringLiteral("mov") ||
           container == QStringLiteral("ipod");
}

// The transport stream muxer answers no codec question: what it carries, by kind.
std::optional<bool> transportHolds(StreamFacts::Kind kind, const QString& codec) {
    static const QSet<QString> carried = {
        QStringLiteral("h264"),         QStringLiteral("hevc"),
        QStringLiteral("mpeg1video"),   QStringLiteral("mpeg2video"),
        QStringLiteral("mpeg4"),        QStringLiteral("vc1"),
        QStringLiteral("aac"),          QStringLiteral("mp3"),
        QStringLiteral("mp2"),          QStringLiteral("ac3"),
        QStringLiteral("eac3"),         QStringLiteral("opus"),
        QStringLiteral("dts"),          QStringLiteral("dvb_subtitle"),
        QStringLiteral("dvb_teletext"), QStringLiteral("timed_id3"),
        QStringLiteral("smpte_klv")};
    // Attachments are never carried. Every other kind is answered by its codec alone, whatever the
    // kind.
    if (kind == StreamFacts::Attachment)
        return false;
    return carried.contains(codec);
}

bool holds(const QString& container, const StreamFacts& stream) {
    if (container == QStringLiteral("mpegts"))
        return transportHolds(stream.kind, stream.codec).value_or(false);
    // Fonts and other files travel as attachments only in Matroska.
    if (stream.kind == StreamFacts::Attachment)
        return isMatroska(container);
    // A cover picture is written as the container's cover (MP4) or as an attachment
    // (Matroska); elsewhere it would be lost or become a one-frame video.
    if (stream.attachedPicture)
        return (container == QStringLiteral("mp4") || container == QStringLiteral("ipod") ||
                isMatroska(container)) &&
               (stream.codec == QStringLiteral("png") || stream.codec == QStringLiteral("mjpeg"));
    const std::optional<bool> answer = ContainerHoldsCodec(container, stream.codec);
    // A data stream whose codec the muxer does not know cannot be written.
    if (!answer)
        return stream.kind != StreamFacts::Data && stream.kind != StreamFacts::Other;
    return *answer;
}

// The container's text subtitle format, where it has one.
QString textSubtitleCodec(const QString& container) {
    if (isQuickTime(container))
        return QStringLiteral("mov_text");
    if (isMatroska(container))
        return QStringLiteral("subrip");
    if (container == QStringLiteral("webm"))
        return QStringLiteral("webvtt");
    if (container == QStringLiteral("nut"))
        return QStringLiteral("ass");
    return {};
}

// The audio codec the container holds that keeps the sound as it was, with its encoder's
// options; first choice first.
struct AudioTarget {
    QString codec;
    QString encoder;
    QStringList options;
};

// Each probe is an audio stream with only its codec set, so holds answers by codec. The first
// target that is held and whose encoder exists wins. Nothing comes back when none qualifies, and
// planOne then leaves the audio out.
std::optional<AudioTarget> audioTarget(const QString& container) {
    // Rates at which these codecs are held to be transparent for stereo.
    const QList<AudioTarget> targets = {{QStringLiteral("aac"),
                                         QStringLiteral("aac"),
                                         {QStringLiteral("-b"), QStringLiteral("256k")}},
                                        {QStringLiteral("opus"),
                                         QStringLiteral("libopus"),
                                         {QStringLiteral("-b"), QStringLiteral("192k")}},
                                        {QStringLiteral("vorbis"),
                                         QStringLiteral("libvorbis"),
                                         {QStringLiteral("-q"), QStringLiteral("7")}},
                                        {QStringLiteral("mp3"),
                                         QStringLiteral("libmp3lame"),
                                         {QStringLiteral("-b"), QStringLiteral("320k")}}};
    for (const AudioTarget& target : targets) {
        StreamFacts probe;
        probe.kind = StreamFacts::Audio;
        probe.codec = target.codec;
        if (holds(container, probe) && HasEncoder(target.encoder))
            return target;
    }
    return std::nullopt;
}

QString kindName(const PlannedStream& stream, const StreamFacts& facts) {
    // A cover picture is named as such whatever its kind.
    if (facts.attachedPicture)
        return QStringLiteral("cover picture");
    switch (stream.kind) {
    case StreamFacts::Video:
        return QStringLiteral("video stream");
    case StreamFacts::Audio:
        return QStringLiteral("audio stream");
    case StreamFacts::Subtitle:
        return QStringLiteral("subtitle stream");
    case StreamFacts::Data:
        return QStringLiteral("data stream");
    case StreamFacts::Attachment:
        return QStringLiteral("attachment");
    case StreamFacts::Other:
        break;
    }
    return QStringLiteral("stream");
}

PlannedStream planOne(const StreamFacts& facts, const QString& container) {
    PlannedStream planned;
    planned.source = facts.index;
    planned.kind = facts.kind;
    planned.codec = facts.codec;
    // A held stream returns with its own codec and no note.
    if (holds(container, facts))
        return planned;
    const QString title = ContainerTitle(container);
    // Example: a stream of index 2 with codec "pcm_s16le" going into "mp4" is named "audio stream
    // 2 (pcm_s16le)". Its note then ends ": MP4 cannot hold it".
    const QString named = QStringLiteral("%1 %2 (%3)")
                              .arg(kindName(planned, facts))
                              .arg(facts.index)
                              .arg(facts.codec);
    if (facts.kind == StreamFacts::Audio) {
        if (const std::optional<AudioTarget> target = audioTarget(container)) {
            planned.action = PlannedStream::Convert;
            planned.codec = target->codec;
            planned.encoder = target->encoder;
            planned.encoderOptions = target->options;
            planned.note = QStringLiteral("%1 converted to %2: %3 cannot hold it")
                               .arg(named, target->codec, title);
            return planned;
        }
    }
    if (facts.kind == StreamFacts::Subtitle && kTextSubtitles.contains(facts.codec)) {
        const QString text = textSubtitleCodec(container);
        if (!text.isEmpty()) {
            planned.action = PlannedStream::Convert;
            planned.codec = text;
            // The subrip format's encoder is named "srt"; the other text formats' encoders share
            // the codec's name.
            planned.encoder = text == QStringLiteral("subrip") ? QStringLiteral("srt") : text;
            planned.note =
                QStringLiteral("%1 converted to %2: %3 cannot hold it").arg(named, text, title);
            return planned;
        }
    }
    // Reached by any stream the container cannot hold that has no conversion, including audio with
    // no usable target.
    planned.action = PlannedStream::LeaveOut;
    planned.note = QStringLiteral("%1 left out: %2 cannot hold it").arg(named, title);
    return planned;
}

} // namespace

// Notes keep the source's stream order. Stamped, copied and dropped chapter tracks carry none, so
// the chapter track goes silently.
QStringList StreamPlan::notes() const {
    QStringList list;
    for (const PlannedStream& stream : streams)
        if (!stream.note.isEmpty())
            list.append(stream.note);
    return list;
}

// Everything not left out, in the source's stream order.
QList<PlannedStream> StreamPlan::kept() const {
    QList<PlannedStream> list;
    for (const PlannedStream& stream : streams)
        if (stream.action != PlannedStream::LeaveOut)
            list.append(stream);
    return list;
}

QString ContainerTitle(const QString& container) {
    static const QHash<QString, QString> titles = {
        {QStringLiteral("mp4"), QStringLiteral("MP4")},
        {QStringLiteral("ipod"), QStringLiteral("MP4")},
        {QStringLiteral("mov"), QStringLiteral("QuickTime")},
        {QStringLiteral("matroska"), QStringLiteral("Matroska")},
        {QStringLiteral("webm"), QStringLiteral("WebM")},
        {QStringLiteral("avi"), QStringLiteral("AVI")},
        {QStringLiteral("mpegts"), QStringLiteral("MPEG-TS")},
        {QStringLiteral("nut"), QStringLiteral("NUT")}};
    // A container missing from the table is shown by its own name.
    return titles.value(container, container);
}

StreamPlan PlanStreams(const MediaFacts& source, const QString& container,
                       const QString& videoCodec) {
    StreamPlan plan;
    for (const StreamFacts& facts : source.streams) {
        // The stamped stream takes the run's video codec, is marked as video, and gets no note.
        if (facts.index == source.videoStream) {
            PlannedStream stamped;
            stamped.source = facts.index;
            stamped.kind = StreamFacts::Video;
            stamped.action = PlannedStream::Stamp;
            stamped.codec = videoCodec;
            plan.streams.append(stamped);
            continue;
        }
        // The muxer writes the chapters again from the chapters themselves.
        if (facts.chapterTrack && source.chapterCount > 0) {
            PlannedStream chapters;
            chapters.source = facts.index;
            chapters.kind = facts.kind;
            chapters.codec = facts.codec;
            chapters.action = PlannedStream::LeaveOut;
            plan.streams.append(chapters);
            continue;
        }
        // The plan lists every source stream once, in the source's order.
        plan.streams.append(planOne(facts, container));
    }
    return plan;
}

} // namespace orvelle
