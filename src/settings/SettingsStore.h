#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace orvelle {

// Every choice as a text value under application "Kestrana", group "Orvelle". A key never
// written reads as the default the reader gives.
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

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace orvelle
