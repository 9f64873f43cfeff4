#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

// One stream of a file as the encoder numbers it.
struct StreamFacts {
    enum Kind { Video, Audio, Subtitle, Data, Attachment, Other };

    int index = 0;
    Kind kind = Other;
    // The codec's short name as the encoder prints it ("h264", "aac", "mov_text"); for a
    // data stream without one, its tag ("gpmd", "tmcd").
    QString codec;
    // A still picture shown as the file's cover, not moving video.
    bool attachedPicture = false;
    bool isDefault = false;
    bool isForced = false;
    // Bits per second, where the file says so; 0 when unknown.
    qint64 bitRate = 0;
    QSize frameSize;
    // Shown turned a quarter (90 or 270 degrees), as a phone's display matrix says: the
    // encoder turns the picture upright before its filters, which then see it across.
    bool turnedQuarter = false;
    // Frames per second, where known.
    double frameRate = 0;
    bool interlaced = false;
    // The decoded picture's layout ("yuv420p", "yuv420p10le"), for video.
    QString pixelFormat;
    // The chapter titles of a QuickTime file as a text track: the muxer writes it again from
    // the chapters, so it is not a stream of its own.
    bool chapterTrack = false;
    // HDR10's static description, as x265 takes it ("G(x,y)B(x,y)R(x,y)WP(x,y)L(max,min)"
    // and "maxCLL,maxFALL"), from the container or else the first picture; empty without.
    QString masteringDisplay;
    QString contentLight;
    // Dynamic HDR descriptions that no encoder here writes again.
    bool dolbyVision = false;
    bool hdr10Plus = false;
    // Start and length in seconds, where known.
    std::optional<double> startSeconds;
    std::optional<double> durationSeconds;
    QMap<QString, QString> tags;
};

// What opening a video once tells about it. Only this layer links the media libraries that
// answer it.
struct MediaFacts {
    // Empty when the file opened; otherwise why it could not be opened.
    QString error;
    // What the encoder prints about this file when given it as its input, word for word.
    QString description;
    // A stream of moving pictures; a cover picture alone does not count.
    bool hasVideo = false;
    // The stream that carries the stamp: the moving-picture stream marked default, else the
    // first one; -1 without video.
    int videoStream = -1;
    // The size and, where the container knows it, the frame count of that stream.
    QSize frameSize;
    std::optional<qint64> frameCount;
    // Seconds, where the container knows them; the length runs from the start.
    std::optional<double> durationSeconds;
    std::optional<double> startSeconds;
    // Bits per second of the whole file, where known; 0 when not.
    qint64 bitRate = 0;
    // The demuxer's name ("mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm", "nut").
    QString container;
    QList<StreamFacts> streams;
    int chapterCount = 0;
    // The container's own tags.
    QMap<QString, QString> tags;
    // The file is a result of Orvelle: it carries the mark every result is written with.
    bool isResult = false;
    // The container's creation_time tag, in UTC, when present.
    std::optional<QDateTime> creationTime;

    bool opened() const { return error.isEmpty(); }
};

// Opens the file with the encoder's own libraries and reads its streams. Safe to call from
// several threads at once.
MediaFacts InspectMedia(const QString& path);

// The encoder's output options that write the mark of a result into a file of that
// container: a tag of our own where the container keeps any tag (Matroska, WebM, NUT,
// QuickTime), the writing tool in MP4 (whose own tags would lose the cover picture), the
// INFO tag "source form" in AVI, the service provider in MPEG-TS. Containers that keep no
// tags (YUV4MPEG) take the options without keeping the mark.
QStringList ResultMarkArguments(const QString& container);

// Whether the container the encoder writes as `container` ("mp4") can hold a stream of
// that codec: true or false where the muxer says, nothing where it does not know.
std::optional<bool> ContainerHoldsCodec(const QString& container, const QString& codec);

// The encoder the encoder program picks by default for video in that container
// ("wrapped_avframe" for YUV4MPEG); empty when it has none.
QString DefaultVideoEncoder(const QString& container);

// Whether the installed libraries have an encoder of that name ("libx265").
bool HasEncoder(const QString& name);

// The picture layout `encoder` is given for pictures of `sourceFormat`, as the encoder
// program picks it: the same where the encoder takes it, else the nearest it takes.
QString EncoderPixelFormat(const QString& encoder, const QString& sourceFormat);
// Whether pictures of that layout of `size` keep every row and column: a layout that
// halves the colour across or down needs an even width or height.
bool LayoutTakesSize(const QString& pixelFormat, const QSize& size);
// The layout of full colour resolution `encoder` takes nearest to `pixelFormat` (4:4:4 of
// the same depth); empty where it takes none.
QString FullColorFormat(const QString& encoder, const QString& pixelFormat);

// The container the encoder would write for a file of this name, chosen by its extension
// as the encoder chooses it ("mp4", "matroska", "avi"); empty when the name says none.
QString ContainerForName(const QString& fileName);

// The muxer that writes the container `source` was read from ("vob" for MPEG-PS, "mpegts",
// "mp4" or "mov" by the file's brand); empty where none writes it.
QString ContainerOfSource(const MediaFacts& source);

} // namespace orvelle
