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

// The first video stream that moves: a still cover picture does not count as video.
const AVStream* videoStreamOf(const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return stream;
    }
    return nullptr;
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
    facts.creationTime = creationTimeOf(format.get());
    if (const AVStream* video = videoStreamOf(format.get())) {
        facts.hasVideo = true;
        facts.frameSize = QSize(video->codecpar->width, video->codecpar->height);
        if (video->nb_frames > 0)
            facts.frameCount = video->nb_frames;
    }
    return facts;
}

QString ContainerForName(const QString& fileName) {
    const AVOutputFormat* format =
        av_guess_format(nullptr, QFile::encodeName(fileName).constData(), nullptr);
    return format ? QString::fromLatin1(format->name) : QString();
}

} // namespace orvelle
