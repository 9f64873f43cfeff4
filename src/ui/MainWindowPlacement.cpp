// Where the window opens: where it was closed, always on a screen that shows it whole.
#include "ui/MainWindow.h"

#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace orvelle {

namespace {

// The size the window first opens at, when the screen has room for it.
const QSize kFirstSize(1100, 640);

QString truth(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void MainWindow::restorePlacement() {
    const auto stored = [this](const QString& key) {
        return settingToInt32(m_settings.ReadSetting(key));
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
    wanted.moveLeft(std::clamp(wanted.left(), available.left(),
                               std::max(available.left(), available.right() + 1 - wanted.width())));
    wanted.moveTop(std::clamp(wanted.top(), available.top(),
                              std::max(available.top(), available.bottom() + 1 - wanted.height())));
    resize(wanted.size());
    move(wanted.topLeft());
    if (settingIsExactlyTrue(m_settings.ReadSetting(keys::WindowMaximized)))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::keepFrameOnScreen() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    // Only now is the frame's size known: a size that filled the screen at another scale
    // would put the frame's bottom, and "Start Stamping" with it, below the screen's edge.
    const QRect available = shownOn->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize margins = frame.size() - size();
    const QSize fits = size().boundedTo(available.size() - margins);
    if (fits != size())
        resize(fits);
    QRect placed(frame.topLeft(), fits + margins);
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               std::max(available.left(), available.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), available.top(),
                              std::max(available.top(), available.bottom() + 1 - placed.height())));
    if (placed.topLeft() != frame.topLeft())
        move(placed.topLeft());
}

void MainWindow::storePlacement() {
    m_settings.WriteSetting(keys::WindowMaximized, truth(isMaximized()));
    // A maximised, minimised or full-screen window keeps the place it had before.
    if (isMaximized() || isMinimized() || isFullScreen())
        return;
    m_settings.WriteSetting(keys::WindowLeft, QString::number(pos().x()));
    m_settings.WriteSetting(keys::WindowTop, QString::number(pos().y()));
    m_settings.WriteSetting(keys::WindowWidth, QString::number(width()));
    m_settings.WriteSetting(keys::WindowHeight, QString::number(height()));
}

QString MainWindow::existingFolder(const QStringList& candidates) {
    for (const QString& folder : candidates)
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

} // namespace orvelle
