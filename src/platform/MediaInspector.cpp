#include "platform/MediaInspector.h"

#include "platform/FileOps.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstdarg>
#include <memory>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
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

StreamFacts streamFactsOf(const AVStream* stream) {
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
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            facts.frameRate = av_q2d(stream->avg_frame_rate);
        facts.interlaced = parameters->field_order != AV_FIELD_UNKNOWN &&
                           parameters->field_order != AV_FIELD_PROGRESSIVE;
    }
    facts.startSeconds = secondsOf(stream->start_time, stream->time_base);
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
    for (const char* key : {"encoder", "ISRF"}) {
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
    if (format->duration != AV_NOPTS_VALUE)
        facts.durationSeconds = double(format->duration) / AV_TIME_BASE;
    if (format->start_time != AV_NOPTS_VALUE)
        facts.startSeconds = double(format->start_time) / AV_TIME_BASE;
    facts.bitRate = format->bit_rate;
    facts.container = QString::fromLatin1(format->iformat->name);
    facts.chapterCount = int(format->nb_chapters);
    facts.tags = tagsOf(format->metadata);
    facts.isResult = carriesMark(format.get());
    facts.creationTime = creationTimeOf(format.get());
    for (unsigned i = 0; i < format->nb_streams; ++i)
        facts.streams.append(streamFactsOf(format->streams[i]));
    facts.videoStream = videoStreamOf(facts.streams);
    if (facts.videoStream >= 0) {
        const AVStream* video = format->streams[facts.videoStream];
        facts.hasVideo = true;
        facts.frameSize = facts.streams[facts.videoStream].frameSize;
        if (video->nb_frames > 0)
            facts.frameCount = video->nb_frames;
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

QString ContainerForName(const QString& fileName) {
    const AVOutputFormat* format =
        av_guess_format(nullptr, QFile::encodeName(fileName).constData(), nullptr);
    return format ? QString::fromLatin1(format->name) : QString();
}

} // namespace orvelle
