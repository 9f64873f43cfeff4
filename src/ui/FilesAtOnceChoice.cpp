#include "ui/FilesAtOnceChoice.h"

#include "engine/AutomaticJobs.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QThread>

#include <algorithm>

namespace orvelle {

namespace {

// The average size of a queue is told well enough by its first files; a queue of thousands
// is not looked up file by file at the click.
constexpr int kSizesSampled = 64;

} // namespace

FilesAtOnceChoice::FilesAtOnceChoice(SettingsStore& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings) {
    m_spinBox = new QSpinBox(this);
    m_spinBox->setObjectName(QStringLiteral("FilesAtOnce"));
    m_spinBox->setRange(0, kMost);
    // The lowest value stands for the program's own choice.
    m_spinBox->setSpecialValueText(QStringLiteral("Automatic"));
    m_spinBox->setAccessibleName(QStringLiteral("Files at once"));
    m_spinBox->setToolTip(
        QStringLiteral("How many videos are stamped side by side. Automatic takes as many as "
                       "the processor's cores make faster than one at a time."));
    // Alt+O is also "Save Option": the window has no letter of this caption left over.
    auto* label = new QLabel(QStringLiteral("Files at once:"), this);
    label->setBuddy(m_spinBox);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_spinBox);
    layout->addStretch(1);

    const QString stored = m_settings.ReadSetting(keys::FilesAtOnce, keys::defaults::FilesAtOnce);
    bool number = false;
    const int jobs = stored.toInt(&number);
    m_spinBox->setValue(number ? std::clamp(jobs, 1, kMost) : 0);
    connect(m_spinBox, &QSpinBox::valueChanged, this, &FilesAtOnceChoice::store);
}

void FilesAtOnceChoice::store() {
    const int jobs = m_spinBox->value();
    m_settings.WriteSetting(keys::FilesAtOnce,
                            jobs == 0 ? keys::defaults::FilesAtOnce : QString::number(jobs));
}

int FilesAtOnceChoice::jobsFor(const QStringList& files) const {
    if (m_spinBox->value() > 0)
        return m_spinBox->value();
    qint64 total = 0;
    const int sampled = int(std::min<qsizetype>(files.size(), kSizesSampled));
    for (int i = 0; i < sampled; ++i)
        total += QFileInfo(files.at(i)).size();
    return automaticJobs(QThread::idealThreadCount(), int(files.size()),
                         sampled > 0 ? total / sampled : 0);
}

} // namespace orvelle
