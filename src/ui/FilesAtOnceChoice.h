#pragma once

#include <QStringList>
#include <QWidget>

class QSpinBox;

namespace orvelle {

class SettingsStore;

// The choice of how many files a run stamps at once: "Automatic" (the program decides from
// the cores and the sources) or a number. Saved at each change and restored when built.
class FilesAtOnceChoice : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMost = 16;

    explicit FilesAtOnceChoice(SettingsStore& settings, QWidget* parent = nullptr);

    QSpinBox* spinBox() const { return m_spinBox; }
    // How many encoders a run of these files starts at most.
    int jobsFor(const QStringList& files) const;

private:
    void store();

    SettingsStore& m_settings;
    QSpinBox* m_spinBox = nullptr;
};

} // namespace orvelle
