#pragma once

#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

namespace orvelle {

// A control under its design name, which error reports, the skin, the tests and some
// settings keys use.
template <typename Widget, typename... Args> Widget* named(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QGroupBox* frame(const char* name, const QString& caption, QLayout* content);

// Return on a focused push button presses it, as Space does.
QPushButton* button(const char* name, const QString& caption);

// What a control is called by a screen reader, and what its tooltip says it does (none when
// `does` is null).
struct ControlDescription {
    QWidget* control;
    const char* name;
    const char* does;
};
void describe(std::initializer_list<ControlDescription> descriptions);

// A frame's own choice would be the control focused in it last, or the first in the order the
// controls were made: the mnemonic of a caption lands on what the caption names instead.
void focusNamedControlOnMnemonic(QGroupBox* frame, std::function<QWidget*()> named);

} // namespace orvelle
