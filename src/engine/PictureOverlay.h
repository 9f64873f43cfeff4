#pragma once

#include "engine/StampOptions.h"

#include <QString>

namespace orvelle {

// `graph`, a filter graph whose last output is unlabelled, with `picture` laid over that
// output; the result's last output is unlabelled again. `reader` is the encoder's reader for
// the file (PictureReaderOf); `videoFormat`, the video's pixel format, is kept, so that the
// overlay never hands on frames in a format of its own choice; `number` keeps this picture's
// labels apart from another's.
// The picture is read and scaled once, when the video's size is first known, and that one
// frame is laid over every frame of the video.
QString WithPictureOverlay(const QString& graph, const PictureStamp& picture, const QString& reader,
                           const QString& videoFormat, int number);

} // namespace orvelle
