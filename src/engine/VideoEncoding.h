#pragma once

#include "engine/StampOptions.h"
#include "platform/MediaInspector.h"

#include <QString>
#include <QStringList>

namespace orvelle {

// How the stamped video stream is encoded.
struct VideoEncoding {
    // The codec the result holds ("h264") and the encoder that writes it ("libx264").
    QString codec;
    QString encoder;
    // The encoder's settings, each option's name without its stream specifier.
    QStringList options;
};

// The encoder and settings for the stamped stream of `source` written as `container`: the
// source's codec family where the container holds it and an encoder exists, at a rate that
// keeps the look (`quality` LikeSource) near the source's own bit rate.
VideoEncoding ChooseVideoEncoding(const MediaFacts& source, const QString& container, int quality);

// The names of the qualities as the command line and the settings spell them, by value.
QString QualityName(int quality);
// The quality of that name; nothing for a name that is none.
std::optional<int> QualityFromName(const QString& name);

} // namespace orvelle
