#pragma once

#include <QList>
#include <QMap>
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

    // One entry of a settings array: its keys and their values.
    using Entry = QMap<QString, QString>;
    // The entries of the array `name` in the group, in order; none when it was never written.
    QList<Entry> ReadArray(const QString& name) const;
    // Replaces the array `name` with `entries`; no entries leave no trace of it in the file.
    void WriteArray(const QString& name, const QList<Entry>& entries);

    // Called with the settings file's name the first time a write does not reach it.
    void setWriteFailureHandler(std::function<void(const QString& file)> handler);

private:
    // Writes what was set to the file, telling the first failure.
    void sync();

    std::unique_ptr<QSettings> m_settings;
    std::function<void(const QString&)> m_onWriteFailure;
    bool m_writeFailed = false;
};

} // namespace orvelle
