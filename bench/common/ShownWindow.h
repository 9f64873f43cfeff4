#pragma once

#include "settings/SettingsStore.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"

#include <QTemporaryDir>
#include <QTest>

// The real main window, its settings in a temporary folder, shown and exposed.
struct ShownWindow {
    QTemporaryDir dir;
    orvelle::SettingsStore settings{dir.filePath(QStringLiteral("Kestrana.ini"))};
    orvelle::QtDialogs dialogs;
    orvelle::MainWindow window{settings, dialogs};

    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};
