/*
 * Builds named widgets, frames, buttons that press on Return, and accessibility descriptions. It
 * also sends a frame's caption mnemonic to a chosen control through an event filter that the frame
 * owns.
 */
#include "ui/Controls.h"

#include <QEvent>

namespace orvelle {

namespace {

class MnemonicTarget : public QObject {
public:
    // Parented to the frame, so it is deleted together with the frame.
    MnemonicTarget(QGroupBox* frame, std::function<QWidget*()> named)
        : QObject(frame), m_named(std::move(named)) {}

protected:
    // Only the Shortcut event raised by the frame's mnemonic is taken, and it is consumed so the
    // frame's own focus choice never runs. `named` is asked at each press, so it may return a
    // control made later, but it must not return null.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return QObject::eventFilter(watched, event);
        m_named()->setFocus(Qt::ShortcutFocusReason);
        return true;
    }

private:
    std::function<QWidget*()> m_named;
};

} // namespace

QGroupBox* frame(const char* name, const QString& caption, QLayout* content) {
    auto* box = named<QGroupBox>(name, caption);
    box->setLayout(content);
    return box;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* pushButton = named<QPushButton>(name, caption);
    pushButton->setAutoDefault(true);
    return pushButton;
}

void describe(std::initializer_list<ControlDescription> descriptions) {
    for (const auto& description : descriptions) {
        description.control->setAccessibleName(QString::fromUtf8(description.name));
        // The tooltip is set only when `does` is non-null; otherwise the existing tooltip stays.
        if (description.does)
            description.control->setToolTip(QString::fromUtf8(description.does));
    }
}

void focusNamedControlOnMnemonic(QGroupBox* frame, std::function<QWidget*()> named) {
    frame->installEventFilter(new MnemonicTarget(frame, std::move(named)));
}

} // namespace orvelle
