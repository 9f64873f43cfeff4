#pragma once

#include "engine/PreviewCommand.h"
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
// follow closely are drawn once they have rested for a short pause. The video is opened and
// the command made on a worker thread, and the encoder works while the window goes on; a
// newer request supersedes an older one.
class StampPreview : public QLabel {
    Q_OBJECT
public:
    using ReadOptions = std::function<StampOptions()>;
    using ReadSubject = std::function<std::optional<QString>()>;
    // Makes the encoder command for the choices and the video, with the font that draws and
    // the height the size follows; called on a worker thread. Nothing when there is no
    // encoder to run; throws a `Failure` when the pattern cannot be drawn on the video.
    using MakePlan = std::function<std::optional<PreviewPlan>(const StampOptions&,
                                                              const std::optional<QString>&)>;

    static constexpr std::chrono::milliseconds kPause{100};

    // `options` gives the choices as they stand, `subject` the video to draw on (nothing
    // for a neutral frame). `makePlan` stands in for the preview of the engine.
    StampPreview(ReadOptions options, ReadSubject subject, MakePlan makePlan = {},
                 QWidget* parent = nullptr);

    // A choice changed: the picture follows.
    void refresh();
    // The list changed in a way that may have changed the video to draw on: the picture
    // follows when it did.
    void followSubject();
    // Follows the font and the colours of `widget` too, which no signal announces.
    void followLookOf(QWidget* widget);
    // The picture as the encoder drew it, before scaling.
    const QImage& picture() const { return m_picture; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The encoder was started to draw a picture.
    void encoding();
    // A new picture is on screen.
    void shown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the worker thread made of one request: the plan, or why there is none.
    struct Attempt {
        std::optional<PreviewPlan> plan;
        QString failure;
    };

    void render();
    void encode(quint64 request, const StampOptions& options, const Attempt& attempt);
    void showPicture(const QByteArray& ppm);
    void showFailure(const QString& reason);
    void fitPicture();

    ReadOptions m_options;
    ReadSubject m_subject;
    MakePlan m_makePlan;
    // The video of the latest request, and that request's number.
    std::optional<QString> m_lastSubject;
    quint64 m_latestRequest = 0;
    QTimer m_soon;
    QTimer m_pause;
    bool m_changedInPause = false;
    PreviewRenderer m_renderer;
    QImage m_picture;
};

} // namespace orvelle
