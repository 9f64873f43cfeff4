#pragma once

#include "settings/SettingsStore.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"

#include <QTemporaryDir>
#include <QTest>

// The window's own dialogs, but a question between two answers takes the first (as "Clear
// List" of a long list asks) and choosing files answers `nextFiles`, rather than wait for a
// person.
class BenchDialogs : public orvelle::QtDialogs {
public:
    bool askBetween(const QString&, const QString&, const QString&, const QString&) override {
        return true;
    }
    QStringList openFiles(const QString&, const QString&, const QString&) override {
        return nextFiles;
    }

    QStringList nextFiles;
};

// The real main window, its settings in a temporary folder, shown and exposed.
struct ShownWindow {
    QTemporaryDir dir;
    orvelle::SettingsStore settings{dir.filePath(QStringLiteral("Kestrana.ini"))};
    BenchDialogs dialogs;
    orvelle::MainWindow window{settings, dialogs};

    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};
