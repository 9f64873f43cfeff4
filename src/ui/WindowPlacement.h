#pragma once

#include <QtGlobal>

class QWidget;

namespace orvelle {

class SettingsStore;

// Where a window opens and what it keeps of its place: its size and position per screen
// scale (a size that suits 1x is cramped at 2x, and the other way round), whether it was
// maximised, and never more than its screen holds.
class WindowPlacement {
public:
    WindowPlacement(QWidget& window, SettingsStore& settings);

    // The stored place at the screen's scale, moved onto a screen; a first start opens
    // centred at a size that leaves room for the window's frame.
    void restore();
    // Brings a shown window's frame within its screen: only once shown is the frame's size
    // known.
    void keepOnScreen();
    void store();

private:
    // The screen's scale, whose own placement keys the window keeps.
    qreal scale() const;

    QWidget& m_window;
    SettingsStore& m_settings;
};

} // namespace orvelle
