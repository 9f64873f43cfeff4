#pragma once

#include "engine/PreviewRenderer.h"
#include "engine/StampOptions.h"

#include <QImage>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace orvelle {

// How the stamp will look: a frame of the chosen video with the stamp drawn by the encoder
// exactly as a run would draw it, scaled to fit. A change after a rest is drawn as soon as
// the window has handled it (one drawing for all the changes one event makes); changes that
// follow closely are drawn once they have rested for a short pause. The encoder works while
// the window goes on, and a newer request ends an older one.
class StampPreview : public QLabel {
    Q_OBJECT
public:
    using ReadOptions = std::function<StampOptions()>;
    using ReadSubject = std::function<std::optional<QString>()>;

    static constexpr std::chrono::milliseconds kPause{100};

    // `options` gives the choices as they stand, `subject` the video to draw on (nothing
    // for a neutral frame).
    StampPreview(ReadOptions options, ReadSubject subject, QWidget* parent = nullptr);

    // A choice changed: the picture follows.
    void refresh();
    // Follows the font and the colours of `widget` too, which no signal announces.
    void followLookOf(QWidget* widget);
    // The picture as the encoder drew it, before scaling.
    const QImage& picture() const { return m_picture; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // A new picture is on screen.
    void shown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void showPicture(const QByteArray& ppm);
    void showFailure(const QString& reason);
    void fitPicture();

    ReadOptions m_options;
    ReadSubject m_subject;
    QTimer m_soon;
    QTimer m_pause;
    bool m_changedInPause = false;
    PreviewRenderer m_renderer;
    QImage m_picture;
};

} // namespace orvelle
