#pragma once

#include "engine/StampOptions.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvelle {

class Dialogs;
class ErrorReporter;
class GuardedProcedure;
class SettingsStore;

// Where and how the results are saved: beside the source or in a chosen folder, the
// quality, and the time's options (milliseconds, the recording clock's correction).
class SavingChoices : public QObject {
    Q_OBJECT
public:
    SavingChoices(SettingsStore& settings, Dialogs& dialogs, ErrorReporter& reporter,
                  const QString& title);

    QGroupBox* saveFrame() const { return m_saveFrame; }
    QGroupBox* qualityFrame() const { return m_qualityFrame; }
    QGroupBox* timeFrame() const { return m_timeFrame; }
    QString outputFolder() const;
    bool showsMilliseconds() const;
    // The correction of the recording clock that the shown stamp's running clock counts from:
    // the last one typed that is one.
    qint64 clockCorrectionSeconds() const;
    QList<QWidget*> tabOrder() const;

    // Start-up's steps for these choices, each where the numbered order puts it.
    void restoreFolder(GuardedProcedure& load);
    void restoreOptions(GuardedProcedure& load);
    void restoreClockCorrection(GuardedProcedure& load);
    void readInto(StampOptions& options) const;
    // The time's options of the stamp shown.
    void readTimeInto(TextStamp& stamp) const;
    // Shows `stamp`'s time options. The first text stamp's changes are stored in its settings;
    // another's are only announced, for the list that keeps it. Showing stores nothing.
    void showStamp(const TextStamp& stamp, bool first);
    // Before a run of a list that is not empty into a chosen folder that is not there: asks
    // to create it. False when the user declined, and nothing is to run.
    bool offerToCreateOutputFolder();
    // Why a run cannot start with the choices as they stand (a clock correction that is not
    // one); empty when it can.
    QString problemAtStart() const;
    void outputFolderClicked();

Q_SIGNALS:
    // A choice that the stamp shows changed: the milliseconds or the clock correction.
    void changed();

private:
    void restoreSaveOptions(GuardedProcedure& load);
    void restoreQuality();
    void writeSaveOptions();

    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    ErrorReporter& m_reporter;
    const QString& m_title;
    QRadioButton* m_saveBesideSourceOption = nullptr;
    QRadioButton* m_saveToFolderOption = nullptr;
    QLineEdit* m_outputFolderEdit = nullptr;
    QPushButton* m_outputFolderButton = nullptr;
    QFrame* m_outputFolderRow = nullptr;
    QGroupBox* m_saveFrame = nullptr;
    QComboBox* m_qualityBox = nullptr;
    QGroupBox* m_qualityFrame = nullptr;
    QCheckBox* m_showMillisecondsBox = nullptr;
    // No design name.
    QLineEdit* m_clockCorrectionEdit = nullptr;
    QGroupBox* m_timeFrame = nullptr;
    bool m_storesFirst = true;
    bool m_showing = false;
    // Another stamp's correction, as last typed whole.
    qint64 m_shownClockCorrection = 0;
    // The first stamp's correction as typed, while another stamp is shown.
    QString m_firstCorrectionTyped;
};

} // namespace orvelle
