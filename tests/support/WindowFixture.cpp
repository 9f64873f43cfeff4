/*
 * Keeps one temporary folder for the fixture's whole life. Each reopen drops the old window first,
 * then builds a fresh settings store on the same ini path and a window on that store. What the old
 * window saved is then read back, as on a restart.
 */
#include "support/WindowFixture.h"

#include <QTest>

namespace orvelle::test {

WindowFixture::WindowFixture(SettingsFixtureOptions options)
    : m_options(std::move(options)),
      m_settings(std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("Kestrana.ini")))) {}

WindowFixture::~WindowFixture() = default;

MainWindow& WindowFixture::reopen() {
    m_window.reset();
    m_settings = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("Kestrana.ini")));
    m_window = std::make_unique<MainWindow>(*m_settings, dialogs, m_options.programFolder);
    return *m_window;
}

MainWindow& WindowFixture::reopenShown() {
    MainWindow& window = reopen();
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("the window did not become active");
    return window;
}

bool WindowFixture::waitForRunEnd(int ms) {
    // The lambda dereferences m_window, so reopen or reopenShown must have run first.
    return QTest::qWaitFor([this] { return !m_window->run().batchRun().isRunning(); }, ms);
}

} // namespace orvelle::test
