#pragma once

#include "engine/StampOptions.h"

#include <QFont>
#include <QObject>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace orvelle {

class ColorSwatch;
class Dialogs;
class ErrorReporter;
class GuardedProcedure;
class SettingsStore;

// How the stamp looks: its font and size (in points or as a share of the video's height),
// the font's colour, the box behind it and where it goes. The font and its colour show in the
// stamp text box.
class LookChoices : public QObject {
    Q_OBJECT
public:
    LookChoices(SettingsStore& settings, Dialogs& dialogs, ErrorReporter& reporter,
                const QString& title, QWidget& stampTextBox);

    QGroupBox* fontFrame() const { return m_fontFrame; }
    QGroupBox* fontColorFrame() const { return m_fontColorFrame; }
    QGroupBox* backgroundFrame() const { return m_backgroundFrame; }
    QGroupBox* positionFrame() const { return m_positionFrame; }
    ColorSwatch* boxColorSwatch() const { return m_boxColorSwatch; }
    QList<QWidget*> tabOrder() const;

    // Start-up restores the choices in the numbered order of its steps, which interleaves
    // this part's with the saving choices': one call per run of consecutive steps.
    void restorePlace(GuardedProcedure& load);
    void restoreBackground(GuardedProcedure& load);
    void restoreFont(GuardedProcedure& load);
    void restoreSizeShare(GuardedProcedure& load);
    void checkFont(GuardedProcedure& load);
    void readInto(TextStamp& stamp) const;
    // Shows `stamp`'s look and place. The first text stamp's changes are stored in its
    // settings; another's are only announced, for the list that keeps it. Showing stores
    // nothing.
    void showStamp(const TextStamp& stamp, bool first);
    // A picture stamp has a place but no font, colours or box: those are shown, greyed.
    void setTextLookEnabled(bool enabled);

    void fontClicked();
    void fontColorClicked();
    void boxColorClicked();

Q_SIGNALS:
    // A choice that the stamp shows changed.
    void changed();

private:
    void restoreSize();
    // Writes a choice of the first text stamp; another stamp's choices are kept by its list.
    void store(const QString& key, const QString& value);
    void announce();
    // Another stamp's font is chosen from its own, not from the first stamp's settings.
    void chooseShownFont();
    void chooseSwatchColor(GuardedProcedure& click, ColorSwatch* swatch);
    // The stamp text box shows the text in the font colour.
    void showStampColor();
    // A saved font that is not installed is said once, and the font button says what draws.
    void reportMissingFont();
    void showFontInUse();
    // A face the user chose that draws otherwise than chosen.
    static bool isMissingChosenFont(const QString& family);

    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    ErrorReporter& m_reporter;
    const QString& m_title;
    QWidget& m_stampTextBox;
    // The font dialog keeps its settings from one use to the next, as one shared dialog does.
    QFont m_fontDialogState;
    bool m_storesFirst = true;
    bool m_showing = false;
    QPushButton* m_fontButton = nullptr;
    // No design names: the size's unit and share.
    QRadioButton* m_sizePointsOption = nullptr;
    QRadioButton* m_sizePercentOption = nullptr;
    QDoubleSpinBox* m_sizePercentBox = nullptr;
    QGroupBox* m_fontFrame = nullptr;
    ColorSwatch* m_fontColorSwatch = nullptr;
    QPushButton* m_fontColorButton = nullptr;
    QGroupBox* m_fontColorFrame = nullptr;
    ColorSwatch* m_boxColorSwatch = nullptr;
    QRadioButton* m_boxColorOption = nullptr;
    QRadioButton* m_transparentOption = nullptr;
    QPushButton* m_boxColorButton = nullptr;
    QGroupBox* m_backgroundFrame = nullptr;
    QComboBox* m_positionBox = nullptr;
    QGroupBox* m_positionFrame = nullptr;
};

} // namespace orvelle
