#include "platform/MediaInspector.h"

#include "platform/FileOps.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mastering_display_metadata.h>
#include <libavutil/pixdesc.h>
}

namespace orvelle {

namespace {

// The text the libraries log on the thread that is capturing, and the prefix state
// av_log_format_line2 keeps between the pieces of one line.
struct Capture {
    QByteArray text;
    int printPrefix = 1;
};

thread_local Capture* t_capture = nullptr;

// The log callback is one setting for the whole process: one description is captured at a
// time, and messages of other threads meanwhile take the default way.
std::mutex g_captureMutex;

// The encoder's own log writes control characters other than tab and line ends as "?".
void sanitize(char* text) {
    for (; *text; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (c < 0x08 || (c > 0x0D && c < 0x20))
            *text = '?';
    }
}

void captureLog(void* context, int level, const char* format, va_list arguments) {
    Capture* capture = t_capture;
    if (!capture) {
        av_log_default_callback(context, level, format, arguments);
        return;
    }
    if (level > AV_LOG_INFO)
        return;
    std::vector<char> line(1024);
    va_list copy;
    va_copy(copy, arguments);
    int prefix = capture->printPrefix;
    const int needed =
        av_log_format_line2(context, level, format, copy, line.data(), int(line.size()), &prefix);
    va_end(copy);
    if (needed >= int(line.size())) {
        line.resize(size_t(needed) + 1);
        prefix = capture->printPrefix;
        av_log_format_line2(context, level, format, arguments, line.data(), int(line.size()),
                            &prefix);
    }
    capture->printPrefix = prefix;
    sanitize(line.data());
    capture->text += line.data();
}

// What av_dump_format writes: the encoder's own account of an input file.
QString describe(AVFormatContext* format, const QByteArray& url) {
    Capture capture;
    const std::lock_guard<std::mutex> lock(g_captureMutex);
    t_capture = &capture;
    av_log_set_callback(captureLog);
    av_dump_format(format, 0, url.constData(), 0);
    // libavutil cannot tell which callback was set before; nothing else here sets one.
    av_log_set_callback(av_log_default_callback);
    t_capture = nullptr;
    return QString::fromUtf8(capture.text);
}

QString errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The container's creation_time tag: UTC, ISO 8601, with or without fractions of a second.
std::optional<QDateTime> creationTimeOf(const AVFormatContext* format) {
    const AVDictionaryEntry* tag = av_dict_get(format->metadata, "creation_time", nullptr, 0);
    if (!tag)
        return std::nullopt;
    const QString text = QString::fromUtf8(tag->value).trimmed();
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // A tag without a zone designator is UTC too, not the local time Qt would read it as.
    static const QRegularExpression zoned(QStringLiteral("[T ].*(Z|[+-]\\d\\d(:?\\d\\d)?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!zoned.match(text).hasMatch())
        time = QDateTime(time.date(), time.time(), QTimeZone::utc());
    return time.toUTC();
}

const char kMarkKey[] = "ORVELLE_RESULT";
const char kMarkValue[] = "1";
// The writing tool, and the provider of a transport stream, that mark a result.
const char kMarkTool[] = "Orvelle result";

QMap<QString, QString> tagsOf(const AVDictionary* dictionary) {
    QMap<QString, QString> tags;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        tags.insert(QString::fromUtf8(entry->key), QString::fromUtf8(entry->value));
    return tags;
}

std::optional<double> secondsOf(int64_t value, AVRational timeBase) {
    if (value == AV_NOPTS_VALUE)
        return std::nullopt;
    return double(value) * av_q2d(timeBase);
}

StreamFacts::Kind kindOf(AVMediaType type) {
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return StreamFacts::Video;
    case AVMEDIA_TYPE_AUDIO:
        return StreamFacts::Audio;
    case AVMEDIA_TYPE_SUBTITLE:
        return StreamFacts::Subtitle;
    case AVMEDIA_TYPE_DATA:
        return StreamFacts::Data;
    case AVMEDIA_TYPE_ATTACHMENT:
        return StreamFacts::Attachment;
    default:
        return StreamFacts::Other;
    }
}

// A codec the libraries have no id for still has the container's tag ("gpmd").
QString codecNameOf(const AVCodecParameters* parameters) {
    if (parameters->codec_id != AV_CODEC_ID_NONE)
        return QString::fromLatin1(avcodec_get_name(parameters->codec_id));
    char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
    av_fourcc_make_string(tag, parameters->codec_tag);
    return parameters->codec_tag ? QString::fromLatin1(tag).trimmed() : QStringLiteral("none");
}

// A length field of all ones: MP4 defines it as unknown, as fragmented files write it.
bool unknownLength(int64_t value) {
    return value == AV_NOPTS_VALUE || value == int64_t(0xFFFFFFFF) || value == INT64_MAX ||
           value < 0;
}

// x265's form of the mastering display: colours in 1/50000, light in 1/10000 cd/m².
QString masteringDisplayText(const AVMasteringDisplayMetadata& display) {
    if (!display.has_primaries || !display.has_luminance)
        return {};
    const auto chroma = [](AVRational value) { return qRound64(av_q2d(value) * 50000); };
    const auto point = [&](const AVRational* xy) {
        return QStringLiteral("(%1,%2)").arg(chroma(xy[0])).arg(chroma(xy[1]));
    };
    return QStringLiteral("G%1B%2R%3WP%4L(%5,%6)")
        .arg(point(display.display_primaries[1]), point(display.display_primaries[2]),
             point(display.display_primaries[0]), point(display.white_point))
        .arg(qRound64(av_q2d(display.max_luminance) * 10000))
        .arg(qRound64(av_q2d(display.min_luminance) * 10000));
}

QString contentLightText(const AVContentLightMetadata& light) {
    return QStringLiteral("%1,%2").arg(light.MaxCLL).arg(light.MaxFALL);
}

// What the container says of HDR beside the stream.
void readStreamHdr(const AVStream* stream, StreamFacts& facts) {
    size_t size = 0;
    if (const uint8_t* display =
            av_stream_get_side_data(stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA, &size))
        facts.masteringDisplay =
            masteringDisplayText(*reinterpret_cast<const AVMasteringDisplayMetadata*>(display));
    if (const uint8_t* light =
            av_stream_get_side_data(stream, AV_PKT_DATA_CONTENT_LIGHT_LEVEL, &size))
        facts.contentLight =
            contentLightText(*reinterpret_cast<const AVContentLightMetadata*>(light));
    facts.dolbyVision = av_stream_get_side_data(stream, AV_PKT_DATA_DOVI_CONF, &size) != nullptr;
}

struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// The HDR descriptions carried in the picture stream itself, as its first decoded picture
// has them; a few dozen packets are enough for any stream that starts with a key frame.
void readPictureHdr(AVFormatContext* format, int index, StreamFacts& facts) {
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return;
    const std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!codec || !packet || !frame || avcodec_parameters_to_context(codec.get(), parameters) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return;
    for (int read = 0; read < 64 && av_read_frame(format, packet.get()) >= 0; ++read) {
        const bool ours = packet->stream_index == index;
        const bool sent = ours && avcodec_send_packet(codec.get(), packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (!sent || avcodec_receive_frame(codec.get(), frame.get()) < 0)
            continue;
        if (const AVFrameSideData* display =
                av_frame_get_side_data(frame.get(), AV_FRAME_DATA_MASTERING_DISPLAY_METADATA);
            display && facts.masteringDisplay.isEmpty())
            facts.masteringDisplay = masteringDisplayText(
                *reinterpret_cast<const AVMasteringDisplayMetadata*>(display->data));
        if (const AVFrameSideData* light =
                av_frame_get_side_data(frame.get(), AV_FRAME_DATA_CONTENT_LIGHT_LEVEL);
            light && facts.contentLight.isEmpty())
            facts.contentLight =
                contentLightText(*reinterpret_cast<const AVContentLightMetadata*>(light->data));
        facts.hdr10Plus = av_frame_get_side_data(frame.get(), AV_FRAME_DATA_DYNAMIC_HDR_PLUS);
        facts.dolbyVision =
            facts.dolbyVision || av_frame_get_side_data(frame.get(), AV_FRAME_DATA_DOVI_RPU_BUFFER);
        return;
    }
}

StreamFacts streamFactsOf(const AVFormatContext* format, const AVStream* stream) {
    const AVCodecParameters* parameters = stream->codecpar;
    StreamFacts facts;
    facts.index = stream->index;
    facts.kind = kindOf(parameters->codec_type);
    facts.codec = codecNameOf(parameters);
    facts.attachedPicture = stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
    facts.isDefault = stream->disposition & AV_DISPOSITION_DEFAULT;
    facts.isForced = stream->disposition & AV_DISPOSITION_FORCED;
    facts.bitRate = parameters->bit_rate;
    if (facts.kind == StreamFacts::Video) {
        facts.frameSize = QSize(parameters->width, parameters->height);
        size_t size = 0;
        if (const uint8_t* matrix =
                av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
            matrix && size >= 9 * sizeof(int32_t)) {
            const double degrees =
                std::fabs(av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix)));
            facts.turnedQuarter = std::fabs(std::fmod(degrees, 180.0) - 90) < 1;
        }
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            facts.frameRate = av_q2d(stream->avg_frame_rate);
        facts.interlaced = parameters->field_order != AV_FIELD_UNKNOWN &&
                           parameters->field_order != AV_FIELD_PROGRESSIVE;
        if (const char* name = av_get_pix_fmt_name(AVPixelFormat(parameters->format)))
            facts.pixelFormat = QString::fromLatin1(name);
        readStreamHdr(stream, facts);
    }
    // The QuickTime reader turns a chapter text track into data it never reads.
    facts.chapterTrack = facts.kind == StreamFacts::Data && stream->discard == AVDISCARD_ALL &&
                         qstrcmp(format->iformat->name, "mov,mp4,m4a,3gp,3g2,mj2") == 0;
    facts.startSeconds = secondsOf(stream->start_time, stream->time_base);
    if (!unknownLength(stream->duration))
        facts.durationSeconds = secondsOf(stream->duration, stream->time_base);
    facts.tags = tagsOf(stream->metadata);
    return facts;
}

// The stream that moves and is marked default, else the first that moves: a still cover
// picture does not count as video.
int videoStreamOf(const QList<StreamFacts>& streams) {
    int first = -1;
    for (const StreamFacts& stream : streams) {
        if (stream.kind != StreamFacts::Video || stream.attachedPicture)
            continue;
        if (stream.isDefault)
            return stream.index;
        if (first < 0)
            first = stream.index;
    }
    return first;
}

bool carriesMark(const AVFormatContext* format) {
    const AVDictionaryEntry* mark = av_dict_get(format->metadata, kMarkKey, nullptr, 0);
    if (mark && qstrcmp(mark->value, kMarkValue) == 0)
        return true;
    for (const char* key : {"encoder", "encoding_tool", "ISRF"}) {
        const AVDictionaryEntry* tool = av_dict_get(format->metadata, key, nullptr, 0);
        if (tool && qstrcmp(tool->value, kMarkTool) == 0)
            return true;
    }
    for (unsigned i = 0; i < format->nb_programs; ++i) {
        const AVDictionaryEntry* provider =
            av_dict_get(format->programs[i]->metadata, "service_provider", nullptr, 0);
        if (provider && qstrcmp(provider->value, kMarkTool) == 0)
            return true;
    }
    return false;
}

// The file's length: the header's, unless a stream's is unknown (all ones) or the header's
// is far longer than any stream's, where the streams' own lengths are taken instead.
std::optional<double> fileLength(const AVFormatContext* format, const QList<StreamFacts>& streams) {
    bool unknownStream = false;
    std::optional<double> longest;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->duration != AV_NOPTS_VALUE &&
            unknownLength(format->streams[i]->duration))
            unknownStream = true;
        else if (streams[int(i)].durationSeconds)
            longest = std::max(longest.value_or(0), *streams[int(i)].durationSeconds);
    }
    if (format->duration == AV_NOPTS_VALUE)
        return std::nullopt;
    const double header = double(format->duration) / AV_TIME_BASE;
    if (unknownStream || (longest && header > 2 * *longest + 1))
        return longest;
    return header;
}

bool isPerceptualQuantizer(const AVStream* stream) {
    return stream->codecpar->color_trc == AVCOL_TRC_SMPTE2084;
}

struct FormatCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

} // namespace

MediaFacts InspectMedia(const QString& path) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    MediaFacts facts;
    // Opening a FIFO or a device to read it can wait for ever; such a source is refused by
    // what it is before it is opened.
    if (IsSpecialFile(path)) {
        facts.error = path + QStringLiteral(": not a regular file");
        return facts;
    }
    const QByteArray url = QFile::encodeName(path);
    AVFormatContext* opened = nullptr;
    // As the encoder opens an input: every program of a transport stream is read.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "scan_all_pmts", "1", 0);
    const int openCode = avformat_open_input(&opened, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (openCode < 0) {
        facts.error = QStringLiteral("%1: %2").arg(path, errorText(openCode));
        return facts;
    }
    const std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0 && format->nb_streams == 0) {
        facts.error = QStringLiteral("%1: could not find codec parameters").arg(path);
        return facts;
    }

    facts.description = describe(format.get(), url);
    if (format->start_time != AV_NOPTS_VALUE)
        facts.startSeconds = double(format->start_time) / AV_TIME_BASE;
    facts.bitRate = format->bit_rate;
    facts.container = QString::fromLatin1(format->iformat->name);
    facts.chapterCount = int(format->nb_chapters);
    facts.tags = tagsOf(format->metadata);
    facts.isResult = carriesMark(format.get());
    facts.creationTime = creationTimeOf(format.get());
    for (unsigned i = 0; i < format->nb_streams; ++i)
        facts.streams.append(streamFactsOf(format.get(), format->streams[i]));
    facts.durationSeconds = fileLength(format.get(), facts.streams);
    facts.videoStream = videoStreamOf(facts.streams);
    if (facts.videoStream >= 0) {
        const AVStream* video = format->streams[facts.videoStream];
        facts.hasVideo = true;
        facts.frameSize = facts.streams[facts.videoStream].frameSize;
        if (video->nb_frames > 0)
            facts.frameCount = video->nb_frames;
        // HDR10 that lives in the pictures, not beside them; read last, as it reads on.
        StreamFacts& stamped = facts.streams[facts.videoStream];
        if (isPerceptualQuantizer(video))
            readPictureHdr(format.get(), facts.videoStream, stamped);
    }
    return facts;
}

QStringList ResultMarkArguments(const QString& container) {
    const QString metadata = QStringLiteral("-metadata");
    if (container == QStringLiteral("mpegts"))
        return {metadata, QStringLiteral("service_provider=") + QLatin1String(kMarkTool)};
    if (container == QStringLiteral("mp4") || container == QStringLiteral("ipod"))
        return {metadata, QStringLiteral("encoding_tool=") + QLatin1String(kMarkTool)};
    // AVI keeps only its own INFO tags: the "source form" one.
    if (container == QStringLiteral("avi"))
        return {metadata, QStringLiteral("ISRF=") + QLatin1String(kMarkTool)};
    const QStringList tag = {
        metadata, QStringLiteral("%1=%2").arg(QLatin1String(kMarkKey), QLatin1String(kMarkValue))};
    // QuickTime keeps a tag of another name only as a metadata key.
    if (container == QStringLiteral("mov"))
        return tag + QStringList{QStringLiteral("-movflags"), QStringLiteral("+use_metadata_tags")};
    return tag;
}

std::optional<bool> ContainerHoldsCodec(const QString& container, const QString& codec) {
    const AVOutputFormat* format =
        av_guess_format(container.toLatin1().constData(), nullptr, nullptr);
    const AVCodecDescriptor* descriptor =
        avcodec_descriptor_get_by_name(codec.toLatin1().constData());
    if (!format || !descriptor)
        return std::nullopt;
    const int answer = avformat_query_codec(format, descriptor->id, FF_COMPLIANCE_NORMAL);
    if (answer < 0)
        return std::nullopt;
    return answer == 1;
}

QString DefaultVideoEncoder(const QString& container) {
    const AVOutputFormat* format =
        av_guess_format(container.toLatin1().constData(), nullptr, nullptr);
    const AVCodec* encoder = format ? avcodec_find_encoder(format->video_codec) : nullptr;
    return encoder ? QString::fromLatin1(encoder->name) : QString();
}

bool HasEncoder(const QString& name) {
    return avcodec_find_encoder_by_name(name.toLatin1().constData()) != nullptr;
}

QString EncoderPixelFormat(const QString& encoder, const QString& sourceFormat) {
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.toLatin1().constData());
    const AVPixelFormat source = av_get_pix_fmt(sourceFormat.toLatin1().constData());
    if (!codec || !codec->pix_fmts || source == AV_PIX_FMT_NONE)
        return sourceFormat;
    for (const AVPixelFormat* format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
        if (*format == source)
            return sourceFormat;
    const AVPixelFormat best =
        avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 0, nullptr);
    const char* name = av_get_pix_fmt_name(best);
    return name ? QString::fromLatin1(name) : sourceFormat;
}

bool LayoutTakesSize(const QString& pixelFormat, const QSize& size) {
    const AVPixFmtDescriptor* layout =
        av_pix_fmt_desc_get(av_get_pix_fmt(pixelFormat.toLatin1().constData()));
    if (!layout)
        return true;
    return (layout->log2_chroma_w == 0 || size.width() % 2 == 0) &&
           (layout->log2_chroma_h == 0 || size.height() % 2 == 0);
}

QString FullColorFormat(const QString& encoder, const QString& pixelFormat) {
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.toLatin1().constData());
    const AVPixelFormat source = av_get_pix_fmt(pixelFormat.toLatin1().constData());
    if (!codec || !codec->pix_fmts || source == AV_PIX_FMT_NONE)
        return {};
    std::vector<AVPixelFormat> full;
    for (const AVPixelFormat* format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; ++format) {
        const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(*format);
        if (layout && layout->log2_chroma_w == 0 && layout->log2_chroma_h == 0 &&
            !(layout->flags & AV_PIX_FMT_FLAG_RGB) && layout->nb_components >= 3)
            full.push_back(*format);
    }
    if (full.empty())
        return {};
    full.push_back(AV_PIX_FMT_NONE);
    const char* name =
        av_get_pix_fmt_name(avcodec_find_best_pix_fmt_of_list(full.data(), source, 0, nullptr));
    return name ? QString::fromLatin1(name) : QString();
}

QString ContainerForName(const QString& fileName) {
    const AVOutputFormat* format =
        av_guess_format(nullptr, QFile::encodeName(fileName).constData(), nullptr);
    if (!format)
        return {};
    // A .vob is a DVD's program stream; the guess by name gives the SVCD form of it.
    if (qstrcmp(format->name, "svcd") == 0)
        return QStringLiteral("vob");
    return QString::fromLatin1(format->name);
}

QString ContainerOfSource(const MediaFacts& source) {
    const QString& demuxer = source.container;
    // One reader for QuickTime and the ISO family: the brand tells them apart.
    if (demuxer == QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2"))
        return source.tags.value(QStringLiteral("major_brand")).trimmed() == QStringLiteral("qt")
                   ? QStringLiteral("mov")
                   : QStringLiteral("mp4");
    static const QMap<QString, QString> muxers = {
        {QStringLiteral("mpeg"), QStringLiteral("vob")},
        {QStringLiteral("mpegts"), QStringLiteral("mpegts")},
        {QStringLiteral("matroska,webm"), QStringLiteral("matroska")}};
    if (muxers.contains(demuxer))
        return muxers.value(demuxer);
    // Readers that share a name with their writer ("avi", "flv", "nut", "asf").
    const QString first = demuxer.section(QLatin1Char(','), 0, 0);
    const AVOutputFormat* format = av_guess_format(first.toLatin1().constData(), nullptr, nullptr);
    return format && first == QString::fromLatin1(format->name) ? first : QString();
}

} // namespace orvelle
