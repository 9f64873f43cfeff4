#pragma once

#include "settings/SettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "ui/MainWindow.h"
#include "ui/choices/LookChoices.h"
#include "ui/choices/SavingChoices.h"
#include "ui/choices/StampTextChoices.h"
#include "ui/preview/PreviewPanel.h"
#include "ui/queue/QueuePanel.h"
#include "ui/run/RunPanel.h"

#include <QTemporaryDir>

#include <memory>

namespace orvelle::test {

struct SettingsFixtureOptions {
    // Where the window looks for the files beside the program; empty: the test's own folder.
    QString programFolder;
};

// A main window on a settings store in a temporary folder, with scripted dialogs.
// Reopening makes a new window on the same store, as a restart of the program would.
class WindowFixture {
public:
    explicit WindowFixture(SettingsFixtureOptions options = {});
    ~WindowFixture();

    MainWindow& reopen();
    // A new window, shown and active, so its keys reach it.
    MainWindow& reopenShown();
    MainWindow& window() { return *m_window; }
    SettingsStore& settings() { return *m_settings; }
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("Kestrana.ini")); }
    QString setting(const QString& key) const {
        return m_settings->ReadSetting(key, QStringLiteral("<absent>"));
    }
    // Handles events until the window's run has ended; false when it goes on past `ms`.
    bool waitForRunEnd(int ms = 120000);
    template <typename Widget> Widget* control(const char* name) {
        return m_window->findChild<Widget*>(QLatin1String(name));
    }

    ScriptedDialogs dialogs;

private:
    SettingsFixtureOptions m_options;
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace orvelle::test
