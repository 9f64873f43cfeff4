/*
 * Draws the stamp preview as a label that shows the encoder's picture or a reason why there is
 * none. refresh coalesces requests through two single-shot timers: m_soon draws after the current
 * event, m_pause throttles draws that follow closely. render makes the plan on a worker thread and
 * numbers each request; encode, back on the window's thread, drops all but the latest, sets the
 * tooltip and hands the command to PreviewRenderer. The renderer's rendered and failed signals
 * lead to showPicture and showFailure, and fitPicture rescales the kept picture on each resize.
 */
#include "ui/StampPreview.h"

#include "engine/PreviewCommand.h"
#include "platform/EncoderLocator.h"
#include "platform/ErrorReporter.h"
#include "platform/Failure.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QPixmap>
#include <QtConcurrent/QtConcurrentRun>

namespace orvelle {

namespace {

// What fails while resolving the text for a preview is the stamp text box's to report (it
// resolves the same text) or the run's; the preview shows what the run would draw.
class SilentReporter : public ErrorReporter {
public:
    void report(const QString&, int, const QString&) override {}
};

const QString kDescription =
    QStringLiteral("How the stamp will look on the selected video (the first when none is "
                   "selected), drawn as the run will draw it");

// What the picture does not say: the font that draws and how tall the text is.
QString drawnWith(const StampOptions& options, const PreviewPlan& plan) {
    QString font = QStringLiteral("Font: ") + plan.font.family;
    // The family is compared case-insensitively; any other family means the requested one was
    // substituted, and the tooltip says so.
    if (plan.font.family.compare(options.FontName, Qt::CaseInsensitive) != 0)
        font += QStringLiteral(" in place of %1, which is not installed or lacks characters of "
                               "the text")
                    .arg(options.FontName);
    if (!plan.font.coversText)
        font += QStringLiteral("; no installed font has every character of the text");
    // With a frame height the size is a share of it: 5% of 1080 pixels reads "5% of the video's
    // height of 1080 pixels, 54 pixels"; without one the point size is shown.
    QString size = plan.frameHeight
                       ? QStringLiteral("\nSize: %1% of the video's height of %2 pixels, %3 pixels")
                             .arg(options.FontSizePercent)
                             .arg(*plan.frameHeight)
                             .arg(qRound(options.FontSizePercent * *plan.frameHeight / 100))
                       : QStringLiteral("\nSize: %1 points").arg(options.FontSize);
    // Shown only when the plan shrank the text, with the fitted size and the frame it had to fit.
    if (plan.shrink)
        size += QStringLiteral("\nDrawn smaller, at %1 pixels, so that the whole stamp fits inside "
                               "the frame of %2x%3 pixels")
                    .arg(plan.shrink->fittedSize)
                    .arg(plan.shrink->frame.width())
                    .arg(plan.shrink->frame.height());
    return font + size;
}

std::optional<PreviewPlan> enginePreview(const StampOptions& options,
                                         const std::optional<QString>& subject) {
    // The reporter lives only for this call; it swallows whatever BuildPreview reports.
    SilentReporter silent;
    return BuildPreview(options, subject, {}, silent);
}

} // namespace

StampPreview::StampPreview(ReadOptions options, ReadSubject subject, MakePlan makePlan,
                           QWidget* parent)
    : QLabel(parent), m_options(std::move(options)), m_subject(std::move(subject)),
      m_makePlan(makePlan ? std::move(makePlan) : enginePreview) {
    setObjectName(QStringLiteral("StampPreview"));
    setAccessibleName(QStringLiteral("Stamp preview"));
    setToolTip(kDescription);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // The picture takes what room the window can spare; in the smallest window, none.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFrameShape(QFrame::StyledPanel);
    // A zero-interval single shot: several refresh calls in one event restart it, and render runs
    // once when control returns to the event loop.
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &StampPreview::render);
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPause);
    // Each render starts this pause and each refresh inside it restarts it. Changes at 0, 40 and
    // 80 ms draw at 0 at once, then once more at 180 ms, and only if something changed meanwhile.
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (m_changedInPause)
            render();
    });
    connect(&m_renderer, &PreviewRenderer::rendered, this, &StampPreview::showPicture);
    connect(&m_renderer, &PreviewRenderer::failed, this, &StampPreview::showFailure);
}

QSize StampPreview::sizeHint() const {
    // 384x216 is 16:9, the shape of common video frames.
    return {384, 216};
}

void StampPreview::refresh() {
    if (m_pause.isActive()) {
        m_changedInPause = true;
        m_pause.start();
        return;
    }
    m_soon.start();
}

void StampPreview::followSubject() {
    // Refreshes only when the video to draw on differs from the one of the last render.
    if (m_subject() != m_lastSubject)
        refresh();
}

void StampPreview::followLookOf(QWidget* widget) {
    widget->installEventFilter(this);
}

bool StampPreview::eventFilter(QObject* watched, QEvent* event) {
    // Font and palette changes of a followed widget start a redraw; the event still goes on to the
    // base filter.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        refresh();
    return QLabel::eventFilter(watched, event);
}

void StampPreview::render() {
    // The pause starts with every render, so a change within the next kPause waits for it.
    m_changedInPause = false;
    m_pause.start();
    m_lastSubject = m_subject();
    // The number lets encode recognise results of superseded requests.
    const quint64 request = ++m_latestRequest;
    const StampOptions options = m_options();
    // Opening the video can take long (a slow disk, a network folder); the window goes on.
    auto* watcher = new QFutureWatcher<Attempt>(this);
    // finished arrives on the window's thread; the watcher deletes itself later, after its result
    // has been read.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request, options] {
        watcher->deleteLater();
        encode(request, options, watcher->result());
    });
    watcher->setFuture(
        QtConcurrent::run([makePlan = m_makePlan, options, subject = m_lastSubject]() -> Attempt {
            try {
                return {makePlan(options, subject), QString()};
            } catch (const Failure& failure) {
                return {std::nullopt,
                        QStringLiteral("the pattern cannot be drawn: ") + failure.description()};
            }
        }));
}

void StampPreview::encode(quint64 request, const StampOptions& options, const Attempt& attempt) {
    // Results of older requests are dropped: if request 3 finishes after request 4 was made, it is
    // ignored.
    if (request != m_latestRequest)
        return;
    if (!attempt.failure.isEmpty()) {
        showFailure(attempt.failure);
        return;
    }
    // No plan and no failure means there is no encoder to run.
    if (!attempt.plan) {
        showFailure(encoderMissingMessage());
        return;
    }
    setToolTip(kDescription + QStringLiteral("\n") + drawnWith(options, *attempt.plan));
    Q_EMIT encoding();
    // The outcome comes back through the rendered and failed signals connected in the constructor.
    m_renderer.render(attempt.plan->command);
}

void StampPreview::showPicture(const QByteArray& ppm) {
    // A picture that does not decode as PPM counts as a failure.
    if (!m_picture.loadFromData(ppm, "PPM")) {
        showFailure(QStringLiteral("The encoder's picture could not be read."));
        return;
    }
    fitPicture();
    Q_EMIT shown();
}

void StampPreview::showFailure(const QString& reason) {
    // Clearing the kept picture stops fitPicture from bringing the old one back on the next
    // resize.
    m_picture = QImage();
    setPixmap({});
    setText(QStringLiteral("No preview: ") + reason);
}

void StampPreview::fitPicture() {
    if (m_picture.isNull())
        return;
    // Scales from the unscaled picture each time, so repeated resizes do not blur it; the aspect
    // ratio is kept inside the contents rectangle.
    setPixmap(QPixmap::fromImage(
        m_picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void StampPreview::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitPicture();
}

} // namespace orvelle
