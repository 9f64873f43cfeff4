#include "WindowFixture.h"

namespace orvelle::test {

WindowFixture::WindowFixture()
    : m_settings(std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("Kestrana.ini")))) {}

WindowFixture::~WindowFixture() = default;

MainWindow& WindowFixture::reopen() {
    m_window.reset();
    m_settings = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("Kestrana.ini")));
    m_window = std::make_unique<MainWindow>(*m_settings, dialogs);
    return *m_window;
}

} // namespace orvelle::test
