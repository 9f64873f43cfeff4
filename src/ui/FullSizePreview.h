#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

namespace orvelle {

// The stamp preview in a window of its own, one picture pixel to one screen pixel: the stamp
// as it will sit on the video's real frame. Scrolls where the frame is larger than the screen.
class FullSizePreview : public QScrollArea {
    Q_OBJECT
public:
    explicit FullSizePreview(QWidget* parent = nullptr);

    // Shows `picture` (nothing yet: says so); `title` names the window.
    void showPicture(const QImage& picture, const QString& title);
    // As large as the picture, within the screen, over the middle of `over`.
    void fitToPicture(const QWidget* over);
    // Scrolls to where a stamp at `position` ("Lower-right") sits on the picture.
    void showPlace(const QString& position);
    // The picture shown, at its own pixels.
    const QImage& picture() const { return m_picture; }

protected:
    bool event(QEvent* event) override;
    // Esc closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();

    QLabel* m_view;
    QImage m_picture;
};

} // namespace orvelle
