#pragma once

#include <QString>

#include <functional>
#include <memory>

class QSettings;

namespace orvelle {

// Every choice as a text value under application "Kestrana", group "Orvelle". A key never
// written reads as the default the reader gives. Each write goes to the file at once; the
// first that cannot is told to the write failure handler, once.
class SettingsStore {
public:
    // The user's own store.
    SettingsStore();
    // A store in one file, for a test or a second profile.
    explicit SettingsStore(const QString& fileName);
    ~SettingsStore();

    QString ReadSetting(const QString& key, const QString& defaultValue = {}) const;
    QString ReadSetting(const QString& key, int defaultValue) const;
    void WriteSetting(const QString& key, const QString& value);

    // Called with the settings file's name the first time a write does not reach it.
    void setWriteFailureHandler(std::function<void(const QString& file)> handler);

private:
    std::unique_ptr<QSettings> m_settings;
    std::function<void(const QString&)> m_onWriteFailure;
    bool m_writeFailed = false;
};

} // namespace orvelle
