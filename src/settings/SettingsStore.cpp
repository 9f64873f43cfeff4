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
    return value.isValid() ? value.toString() : defaultValue;
}

QString SettingsStore::ReadSetting(const QString& key, int defaultValue) const {
    return ReadSetting(key, QString::number(defaultValue));
}

void SettingsStore::WriteSetting(const QString& key, const QString& value) {
    m_settings->setValue(groupKey(key), value);
    m_settings->sync();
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
