#include "ui/WindowPlacement.h"

#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace orvelle {

namespace {

// The size the window first opens at, when the screen has room for it.
const QSize kFirstSize(1100, 640);

// `value` moved as little as needed to put [value, value + length) within [low, high].
int within(int value, int length, int low, int high) {
    return std::clamp(value, low, std::max(low, high + 1 - length));
}

} // namespace

WindowPlacement::WindowPlacement(QWidget& window, SettingsStore& settings)
    : m_window(window), m_settings(settings) {}

qreal WindowPlacement::scale() const {
    const QScreen* on = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    return on ? on->devicePixelRatio() : 1.0;
}

void WindowPlacement::restore() {
    const qreal scale = this->scale();
    const auto stored = [this, scale](const QString& key) {
        return settingToInt32(m_settings.ReadSetting(keys::atScale(key, scale)));
    };
    const Converted<int> left = stored(keys::WindowLeft);
    const Converted<int> top = stored(keys::WindowTop);
    const Converted<int> width = stored(keys::WindowWidth);
    const Converted<int> height = stored(keys::WindowHeight);
    const bool known = left.ok() && top.ok() && width.ok() && height.ok() && width.valueOr(0) > 0 &&
                       height.valueOr(0) > 0;
    QRect wanted(QPoint(left.valueOr(0), top.valueOr(0)),
                 QSize(width.valueOr(0), height.valueOr(0)));

    const QScreen* screen = known ? QGuiApplication::screenAt(wanted.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // A first start leaves room for the window's frame; a size the user chose is kept as far
    // as the screen allows.
    const QSize room = known ? available.size() : available.size() * 9 / 10;
    wanted.setSize((known ? wanted.size() : kFirstSize).boundedTo(room));
    if (!known)
        wanted.moveCenter(available.center());
    wanted.moveLeft(within(wanted.left(), wanted.width(), available.left(), available.right()));
    wanted.moveTop(within(wanted.top(), wanted.height(), available.top(), available.bottom()));
    m_window.resize(wanted.size());
    m_window.move(wanted.topLeft());
    if (settingIsExactlyTrue(m_settings.ReadSetting(keys::WindowMaximized)))
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void WindowPlacement::keepOnScreen() {
    if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen* shownOn = m_window.screen();
    if (!shownOn)
        return;
    // Only now is the frame's size known: a size that filled the screen at another scale
    // would put the frame's bottom, and "Start Stamping" with it, below the screen's edge.
    const QRect available = shownOn->availableGeometry();
    const QRect frame = m_window.frameGeometry();
    const QSize margins = frame.size() - m_window.size();
    const QSize fits = m_window.size().boundedTo(available.size() - margins);
    if (fits != m_window.size())
        m_window.resize(fits);
    QRect placed(frame.topLeft(), fits + margins);
    placed.moveLeft(within(placed.left(), placed.width(), available.left(), available.right()));
    placed.moveTop(within(placed.top(), placed.height(), available.top(), available.bottom()));
    if (placed.topLeft() != frame.topLeft())
        m_window.move(placed.topLeft());
}

void WindowPlacement::store() {
    const auto truth = [](bool on) {
        return on ? QStringLiteral("True") : QStringLiteral("False");
    };
    m_settings.WriteSetting(keys::WindowMaximized, truth(m_window.isMaximized()));
    // A maximised, minimised or full-screen window keeps the place it had before.
    if (m_window.isMaximized() || m_window.isMinimized() || m_window.isFullScreen())
        return;
    const qreal scale = this->scale();
    const auto store = [this, scale](const QString& key, int value) {
        m_settings.WriteSetting(keys::atScale(key, scale), QString::number(value));
    };
    store(keys::WindowLeft, m_window.pos().x());
    store(keys::WindowTop, m_window.pos().y());
    store(keys::WindowWidth, m_window.width());
    store(keys::WindowHeight, m_window.height());
}

} // namespace orvelle
