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
}

} // namespace orvelle
