#include "engine/VideoEncoding.h"

#include <algorithm>

namespace orvelle {

namespace {

const StreamFacts* stampedStream(const MediaFacts& source) {
    for (const StreamFacts& stream : source.streams)
        if (stream.index == source.videoStream)
            return &stream;
    return nullptr;
}

// Bits per second of the stamped stream: its own where the container says, else the
// file's less what its other streams take (an unknown audio rate counted as 128 kb/s).
qint64 sourceVideoRate(const MediaFacts& source, const StreamFacts& video) {
    if (video.bitRate > 0)
        return video.bitRate;
    if (source.bitRate <= 0)
        return 0;
    qint64 others = 0;
    for (const StreamFacts& stream : source.streams)
        if (stream.index != video.index && stream.kind == StreamFacts::Audio)
            others += stream.bitRate > 0 ? stream.bitRate : 128000;
    return std::max(source.bitRate - others, source.bitRate / 2);
}

QString kbps(double bitsPerSecond) {
    return QString::number(qRound64(bitsPerSecond / 1000)) + QLatin1Char('k');
}

// A cap on the rate at `factor` times the source's, with a buffer of one second of it: a
// longer buffer lets a short clip start well over the rate.
QStringList rateCap(qint64 rate, double factor) {
    if (rate <= 0)
        return {};
    return {QStringLiteral("-maxrate"), kbps(rate * factor), QStringLiteral("-bufsize"),
            kbps(rate * factor)};
}

// Which picture sizes an encoder takes.
enum class Sizes {
    Any,
    // Even where the layout halves the colour that way (x264, x265).
    EvenWhereSubsampled,
    Even,
};

// Quality numbers per family: like-source, smaller, best.
struct Family {
    QString codec;
    QString encoder;
    QStringList fixed;
    QString qualityOption;
    int levels[3];
    Sizes sizes = Sizes::Any;
};

const QList<Family>& families() {
    static const QList<Family> list = {
        // Measured on noisy phone clips under the rate cap: veryfast keeps more of the
        // picture than superfast in less space, at about 1.4 times its time.
        {QStringLiteral("h264"),
         QStringLiteral("libx264"),
         {QStringLiteral("-preset"), QStringLiteral("veryfast")},
         QStringLiteral("-crf"),
         {23, 28, 16},
         Sizes::EvenWhereSubsampled},
        // ultrafast at a lower level keeps more than slower presets at today's level, and the
        // rate cap keeps the size near the source's.
        {QStringLiteral("hevc"),
         QStringLiteral("libx265"),
         {QStringLiteral("-preset"), QStringLiteral("ultrafast")},
         QStringLiteral("-crf"),
         {18, 28, 14},
         Sizes::EvenWhereSubsampled},
        // SVT-AV1's fastest preset: slower ones cost two to three times x264's time for
        // a likeness the rate cap holds back anyway.
        {QStringLiteral("av1"),
         QStringLiteral("libsvtav1"),
         {QStringLiteral("-preset"), QStringLiteral("13")},
         QStringLiteral("-crf"),
         {30, 38, 24},
         Sizes::Even},
        // SVT-AV1 takes only even sizes; libaom takes any, more slowly.
        {QStringLiteral("av1"),
         QStringLiteral("libaom-av1"),
         {QStringLiteral("-usage"), QStringLiteral("realtime"), QStringLiteral("-cpu-used"),
          QStringLiteral("8"), QStringLiteral("-row-mt"), QStringLiteral("1")},
         QStringLiteral("-crf"),
         {30, 38, 24}},
        {QStringLiteral("vp9"),
         QStringLiteral("libvpx-vp9"),
         {QStringLiteral("-deadline"), QStringLiteral("realtime"), QStringLiteral("-cpu-used"),
          QStringLiteral("8"), QStringLiteral("-row-mt"), QStringLiteral("1")},
         QStringLiteral("-crf"),
         {30, 38, 20}},
        {QStringLiteral("vp8"),
         QStringLiteral("libvpx"),
         {QStringLiteral("-deadline"), QStringLiteral("good"), QStringLiteral("-cpu-used"),
          QStringLiteral("4")},
         QStringLiteral("-crf"),
         {8, 20, 4}},
        {QStringLiteral("mpeg4"), QStringLiteral("mpeg4"), {}, QStringLiteral("-q"), {3, 6, 1}},
        {QStringLiteral("mpeg2video"),
         QStringLiteral("mpeg2video"),
         {},
         QStringLiteral("-q"),
         {3, 6, 1}},
        {QStringLiteral("mpeg1video"),
         QStringLiteral("mpeg1video"),
         {},
         QStringLiteral("-q"),
         {3, 6, 1}},
        {QStringLiteral("mjpeg"), QStringLiteral("mjpeg"), {}, QStringLiteral("-q"), {3, 6, 1}},
    };
    return list;
}

bool oddSize(const StreamFacts* video) {
    return video && (video->frameSize.width() % 2 != 0 || video->frameSize.height() % 2 != 0);
}

// Whether the layout the encoder would be given cannot hold the source's odd size.
bool layoutRefusesSize(const Family& family, const StreamFacts* video) {
    return family.sizes == Sizes::EvenWhereSubsampled && oddSize(video) &&
           !LayoutTakesSize(EncoderPixelFormat(family.encoder, video->pixelFormat),
                            video->frameSize);
}

// Whether the encoder takes pictures of the source's size, in full colour where need be.
bool takesSize(const Family& family, const StreamFacts* video) {
    if (family.sizes == Sizes::Even)
        return !oddSize(video);
    return !layoutRefusesSize(family, video) ||
           !FullColorFormat(family.encoder, video->pixelFormat).isEmpty();
}

// The family of `codec`, where its encoder is installed, takes the source's size and the
// container holds it; a container that cannot say is taken to hold what `holdsUnknown` says.
const Family* familyFor(const QString& codec, const QString& container, bool holdsUnknown,
                        const StreamFacts* video) {
    for (const Family& family : families())
        if (family.codec == codec && HasEncoder(family.encoder) && takesSize(family, video) &&
            ContainerHoldsCodec(container, family.codec).value_or(holdsUnknown))
            return &family;
    return nullptr;
}

// A container that holds none of the source's family gets its usual modern codec.
const Family* fallbackFor(const QString& container, const StreamFacts* video) {
    for (const QString& codec :
         {QStringLiteral("h264"), QStringLiteral("vp9"), QStringLiteral("mpeg4")})
        if (const Family* family = familyFor(codec, container, false, video))
            return family;
    return nullptr;
}

// An odd width or height that the layout the encoder would be given cannot hold (4:2:0
// halves the colour both ways) is kept whole by giving it full colour: the result keeps
// the source's exact size, where padding would add a row and a column.
QStringList keepOddSize(const Family& family, const StreamFacts* video) {
    if (!layoutRefusesSize(family, video))
        return {};
    return {QStringLiteral("-pix_fmt"), FullColorFormat(family.encoder, video->pixelFormat)};
}

// x265's own settings: quiet, and HDR10's static description where the source has one
// (the libraries hand x265 the colours but not these).
QStringList x265Parameters(const StreamFacts* video) {
    QStringList parameters = {QStringLiteral("log-level=error")};
    if (video && !video->masteringDisplay.isEmpty())
        parameters.append(QStringLiteral("master-display=") + video->masteringDisplay);
    if (video && !video->contentLight.isEmpty())
        parameters.append(QStringLiteral("max-cll=") + video->contentLight);
    return {QStringLiteral("-x265-params"), parameters.join(QLatin1Char(':'))};
}

} // namespace

VideoEncoding ChooseVideoEncoding(const MediaFacts& source, const QString& container, int quality) {
    quality = std::clamp(quality, 0, 2);
    const StreamFacts* video = stampedStream(source);
    const QString codec = video ? video->codec : QString();
    // The source's own family: the container held it already.
    const Family* family = familyFor(codec, container, true, video);
    if (!family)
        family = fallbackFor(container, video);
    // A container of one codec of its own (YUV4MPEG): its encoder, at its one quality.
    if (!family) {
        const QString encoder = DefaultVideoEncoder(container);
        return {encoder, encoder, {}};
    }
    VideoEncoding chosen{family->codec, family->encoder, family->fixed};
    if (family->encoder == QStringLiteral("libx265"))
        chosen.options += x265Parameters(video);
    chosen.options += keepOddSize(*family, video);
    chosen.options += {family->qualityOption, QString::number(family->levels[quality])};
    // libvpx and libaom read their quality number only with a target rate; 0 leaves the
    // rate free.
    const bool vpx = family->encoder.startsWith(QStringLiteral("libvpx")) ||
                     family->encoder == QStringLiteral("libaom-av1");
    const qint64 rate = video ? sourceVideoRate(source, *video) : 0;
    if (quality == StampOptions::Best) {
        if (vpx)
            chosen.options += {QStringLiteral("-b"), QStringLiteral("0")};
        return chosen;
    }
    const double factor = quality == StampOptions::Smaller ? 0.7 : 1.0;
    if (vpx)
        chosen.options +=
            {QStringLiteral("-b"), rate > 0 ? kbps(rate * factor) : QStringLiteral("0")};
    else
        chosen.options += rateCap(rate, factor);
    // The MPEG and JPEG encoders refuse a cap below their own target (200 kb/s unless told):
    // the target is the cap, which their fixed quantizer then keeps under.
    if (family->qualityOption == QStringLiteral("-q") && rate > 0)
        chosen.options += {QStringLiteral("-b"), kbps(rate * factor)};
    return chosen;
}

QString QualityName(int quality) {
    switch (quality) {
    case StampOptions::Smaller:
        return QStringLiteral("smaller");
    case StampOptions::Best:
        return QStringLiteral("best");
    default:
        return QStringLiteral("like-source");
    }
}

std::optional<int> QualityFromName(const QString& name) {
    for (int quality : {StampOptions::LikeSource, StampOptions::Smaller, StampOptions::Best})
        if (QualityName(quality) == name)
            return quality;
    return std::nullopt;
}

} // namespace orvelle
