#pragma once

#include <QString>

namespace orvelle {

// The encoder's reader for the picture in `path`, known from its first bytes ("png_pipe",
// "jpeg_pipe", "webp_pipe"); empty when it cannot be read or holds no such picture (an SVG
// drawing is drawn into a PNG picture first). A reader named by content never takes a "%d" in
// the file's name for a numbered sequence.
QString PictureReaderOf(const QString& path);

// Why `path` cannot be drawn as a picture stamp, for the user; empty when it can.
QString PictureProblem(const QString& path);

} // namespace orvelle
