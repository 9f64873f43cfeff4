/*
 * Keeps each choice as text in an INI file, with every key placed under one group by prefixing its
 * name. Single values and arrays of key-to-text entries are read and written here. Every write
 * ends with sync, which flushes to disk and reports the first failure to a handler set beforehand;
 * later failures are not reported again.
 */
#include "settings/SettingsStore.h"

#include <QSettings>

namespace orvelle {

namespace {

const QString kGroup = QStringLiteral("Orvelle");

QString groupKey(const QString& key) {
    return kGroup + QLatin1Char('/') + key;
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Kestrana"),
                                             QStringLiteral("Kestrana"))) {}

SettingsStore::SettingsStore(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::ReadSetting(const QString& key, const QString& defaultValue) const {
    const QVariant value = m_settings->value(groupKey(key));
    // An absent key yields an invalid QVariant, and that is what lets the caller's default
    // through.
    return value.isValid() ? value.toString() : defaultValue;
}

QString SettingsStore::ReadSetting(const QString& key, int defaultValue) const {
    // The number default becomes its decimal text, so an absent "Size Percent" reads as "4".
    return ReadSetting(key, QString::number(defaultValue));
}

void SettingsStore::WriteSetting(const QString& key, const QString& value) {
    m_settings->setValue(groupKey(key), value);
    sync();
}

QList<SettingsStore::Entry> SettingsStore::ReadArray(const QString& name) const {
    QList<Entry> entries;
    m_settings->beginGroup(kGroup);
    // The size is zero for an array that was never written, so the loop adds nothing.
    const int size = m_settings->beginReadArray(name);
    for (int i = 0; i < size; ++i) {
        m_settings->setArrayIndex(i);
        Entry entry;
        for (const QString& key : m_settings->childKeys())
            entry.insert(key, m_settings->value(key).toString());
        entries.append(entry);
    }
    // These close in the reverse order they were opened, which leaves the settings object at its
    // top level for later calls.
    m_settings->endArray();
    m_settings->endGroup();
    return entries;
}

void SettingsStore::WriteArray(const QString& name, const QList<Entry>& entries) {
    // Removing the old array first drops entries beyond the new count: writing two entries where
    // three were kept leaves no third. With no entries, this removal is the whole write.
    m_settings->remove(groupKey(name));
    if (!entries.isEmpty()) {
        m_settings->beginGroup(kGroup);
        m_settings->beginWriteArray(name, int(entries.size()));
        for (int i = 0; i < entries.size(); ++i) {
            m_settings->setArrayIndex(i);
            for (auto value = entries[i].begin(); value != entries[i].end(); ++value)
                m_settings->setValue(value.key(), value.value());
        }
        m_settings->endArray();
        m_settings->endGroup();
    }
    sync();
}

void SettingsStore::sync() {
    m_settings->sync();
    // m_writeFailed latches, so the handler fires once at most. If no handler was set, the flag
    // still latches.
    if (m_settings->status() == QSettings::NoError || m_writeFailed)
        return;
    m_writeFailed = true;
    if (m_onWriteFailure)
        m_onWriteFailure(m_settings->fileName());
}

void SettingsStore::setWriteFailureHandler(std::function<void(const QString& file)> handler) {
    m_onWriteFailure = std::move(handler);
}

} // namespace orvelle
