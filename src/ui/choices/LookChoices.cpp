/*
 * Builds the controls for the stamp's look (font and size, font colour, background box and
 * position) and keeps them in step with the stamp text box, which holds the font's family and
 * size, with its palette showing the font colour, and with the settings. Startup restores are
 * handed to a GuardedProcedure as numbered steps; so are the steps of each click handler. Control
 * changes write settings through store, which writes only while the first stamp is shown and not
 * while showStamp fills the controls, and signal changed through announce, which is silent during
 * showStamp. readInto and showStamp move a TextStamp's values out of and into the controls.
 */
#include "ui/choices/LookChoices.h"

#include "engine/Placement.h"
#include "platform/Failure.h"
#include "platform/FontLocator.h"
#include "platform/GuardedProcedure.h"
#include "platform/Rounding.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/StoredChoices.h"
#include "ui/ColorSwatch.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/StartupSteps.h"
#include "ui/choices/StartupLists.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace orvelle {

LookChoices::LookChoices(SettingsStore& settings, Dialogs& dialogs, ErrorReporter& reporter,
                         const QString& title, QWidget& stampTextBox)
    : m_settings(settings), m_dialogs(dialogs), m_reporter(reporter), m_title(title),
      m_stampTextBox(stampTextBox) {
    m_fontButton = button("PushButton6", QStringLiteral("Change &Font"));
    m_sizePointsOption = named<QRadioButton>("SizePoints", QStringLiteral("Size in points"));
    m_sizePointsOption->setChecked(true);
    m_sizePercentOption = named<QRadioButton>("SizePercent", QStringLiteral("% of video height:"));
    m_sizePercentBox = named<QDoubleSpinBox>("SizePercentBox");
    // Share of the video's height from 0.1 to 100 percent, in steps of 0.5 shown to one decimal.
    m_sizePercentBox->setRange(0.1, 100);
    m_sizePercentBox->setDecimals(1);
    m_sizePercentBox->setSingleStep(0.5);
    m_sizePercentBox->setSuffix(QStringLiteral(" %"));
    auto* fontLayout = new QVBoxLayout;
    fontLayout->addWidget(m_fontButton);
    fontLayout->addWidget(m_sizePointsOption);
    fontLayout->addWidget(m_sizePercentOption);
    fontLayout->addWidget(m_sizePercentBox);
    m_fontFrame = frame("Frame3", QStringLiteral("Font St&yle and Size"), fontLayout);

    m_boxColorSwatch = named<ColorSwatch>("Picture1");
    m_boxColorOption = named<QRadioButton>("Option2", QStringLiteral("This &color:"));
    m_transparentOption = named<QRadioButton>("Option1", QStringLiteral("&Transparent"));
    m_transparentOption->setChecked(true);
    m_boxColorButton = button("PushButton5", QStringLiteral("Ch&ange Color"));
    auto* backgroundLayout = new QGridLayout;
    backgroundLayout->addWidget(m_boxColorOption, 0, 0);
    backgroundLayout->addWidget(m_boxColorSwatch, 0, 1);
    backgroundLayout->addWidget(m_transparentOption, 1, 0);
    backgroundLayout->addWidget(m_boxColorButton, 1, 1);
    m_backgroundFrame =
        frame("Frame4", QStringLiteral("Stamp &Background Color"), backgroundLayout);

    m_fontColorSwatch = named<ColorSwatch>("Picture2");
    m_fontColorButton = button("PushButton10", QStringLiteral("Chan&ge Color"));
    auto* colorLayout = new QHBoxLayout;
    colorLayout->addWidget(m_fontColorSwatch);
    colorLayout->addWidget(m_fontColorButton);
    m_fontColorFrame = frame("Frame1", QStringLiteral("Fo&nt Color"), colorLayout);

    m_positionBox = named<QComboBox>("Combo2");
    auto* positionLayout = new QVBoxLayout;
    positionLayout->addWidget(m_positionBox);
    m_positionFrame = frame("Frame2", QStringLiteral("Location Of Sta&mp"), positionLayout);

    describe({
        {m_fontButton, "Change Font", "Chooses the font and size of the stamp"},
        {m_sizePointsOption, "Size in points", "The stamp is as large as the font's size"},
        {m_sizePercentOption, "Size as a share of the video's height",
         "The stamp's size follows each video's height, so large and small videos look alike"},
        {m_sizePercentBox, "Share of the video's height", "How tall the stamp's text is"},
        {m_fontColorSwatch, "Font colour", "The colour of the stamp's text"},
        {m_fontColorButton, "Change font colour", "Chooses the colour of the stamp's text"},
        {m_boxColorOption, "This color", "Draws the stamp on a box of the colour beside"},
        {m_boxColorSwatch, "Box colour", "The colour of the box behind the stamp"},
        {m_transparentOption, "Transparent", "Draws the stamp's text straight on the picture"},
        {m_boxColorButton, "Change box colour", "Chooses the colour of the box behind the stamp"},
        {m_positionBox, "Location of stamp", "Where on the picture the stamp goes"},
    });
    focusNamedControlOnMnemonic(m_fontFrame, [this] { return m_fontButton; });
    // The background frame's mnemonic focuses whichever of its two options is checked.
    focusNamedControlOnMnemonic(m_backgroundFrame, [this]() -> QWidget* {
        return m_transparentOption->isChecked() ? m_transparentOption : m_boxColorOption;
    });
    focusNamedControlOnMnemonic(m_fontColorFrame, [this] { return m_fontColorButton; });
    focusNamedControlOnMnemonic(m_positionFrame, [this] { return m_positionBox; });

    // An index of -1, as when the box is emptied, stores nothing, but the change is still
    // announced.
    connect(m_positionBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            store(keys::Position, m_positionBox->itemText(index));
        announce();
    });
    // Only stored here; when the two background options switch, the colour option's handler runs
    // as well and announces once.
    connect(m_transparentOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            store(keys::BackgroundType, QStringLiteral("1"));
    });
    connect(m_boxColorOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            store(keys::BackgroundType, QStringLiteral("2"));
        announce();
    });
    // Runs on both check and uncheck, so the setting follows as "1" or "0"; the points option
    // needs no handler of its own.
    connect(m_sizePercentOption, &QRadioButton::toggled, this, [this](bool on) {
        m_sizePercentBox->setEnabled(on);
        store(keys::SizeInPercent, on ? QStringLiteral("1") : QStringLiteral("0"));
        announce();
    });
    connect(m_sizePercentBox, &QDoubleSpinBox::valueChanged, this, [this](double percent) {
        store(keys::SizePercent, QString::number(percent));
        announce();
    });
    connect(m_fontButton, &QPushButton::clicked, this, &LookChoices::fontClicked);
    connect(m_fontColorButton, &QPushButton::clicked, this, &LookChoices::fontColorClicked);
    connect(m_boxColorButton, &QPushButton::clicked, this, &LookChoices::boxColorClicked);
}

QList<QWidget*> LookChoices::tabOrder() const {
    return {m_fontButton,        m_sizePointsOption, m_sizePercentOption,
            m_sizePercentBox,    m_fontColorButton,  m_boxColorOption,
            m_transparentOption, m_boxColorButton,   m_positionBox};
}

void LookChoices::restorePlace(GuardedProcedure& load) {
    using namespace startup;
    fillList(load, m_positionBox, positionNames(), FirstPosition);
    load.step(RestorePosition, [this] {
        chooseEntry(m_positionBox,
                    m_settings.ReadSetting(keys::Position, keys::defaults::Position));
    });
    load.step(RestoreBoxColor, [this] {
        m_boxColorSwatch->setColor(ColorValue(
            settingToInt32(m_settings.ReadSetting(keys::Backcolor, keys::defaults::Backcolor))
                .valueOrThrow()));
    });
    load.step(RestoreFontColor, [this] {
        m_fontColorSwatch->setColor(
            ColorValue(settingToInt32(m_settings.ReadSetting(keys::Color, keys::defaults::Color))
                           .valueOrThrow()));
    });
}

void LookChoices::restoreBackground(GuardedProcedure& load) {
    using namespace startup;
    // If the read step fails, the default stays and decides the branch below.
    double backgroundType = keys::defaults::BackgroundType;
    load.step(ReadBackground, [&] {
        backgroundType = settingToNumber(m_settings.ReadSetting(keys::BackgroundType,
                                                                keys::defaults::BackgroundType))
                             .valueOrThrow();
    });
    // Compared as a number, only exactly 1 means transparent; any other value, such as 2 or 0,
    // checks the colour option.
    if (backgroundType == 1)
        load.step(TransparentBackground, [this] { m_transparentOption->setChecked(true); });
    else
        load.step(SolidBackground, [this] { m_boxColorOption->setChecked(true); });
}

void LookChoices::restoreFont(GuardedProcedure& load) {
    using namespace startup;
    load.step(RestoreFontName, [this] {
        QFont font = m_stampTextBox.font();
        font.setFamily(m_settings.ReadSetting(keys::FontName, keys::defaults::FontName));
        m_stampTextBox.setFont(font);
    });
    load.step(RestoreFontSize, [this] {
        QFont font = m_stampTextBox.font();
        // The default size is applied first, so a stored size that is unreadable or not positive
        // leaves the default rather than the size shown before.
        font.setPointSize(keys::defaults::FontSize);
        m_stampTextBox.setFont(font);
        const QString stored = m_settings.ReadSetting(keys::FontSize, keys::defaults::FontSize);
        const int size = settingToInt16(stored).valueOrThrow();
        // A size of nothing cannot be drawn: reported, and the default stays.
        if (size <= 0)
            throw Failure(QStringLiteral("Invalid property value: \"%1\"").arg(stored));
        font.setPointSize(size);
        m_stampTextBox.setFont(font);
    });
    load.step(StampColor, [this] { showStampColor(); });
}

void LookChoices::restoreSizeShare(GuardedProcedure& load) {
    load.step(startup::RestoreSize, [this] { restoreSize(); });
}

void LookChoices::checkFont(GuardedProcedure& load) {
    load.step(startup::CheckFont, [this] { reportMissingFont(); });
}

void LookChoices::restoreSize() {
    m_sizePercentBox->setValue(storedSizeShare(m_settings));
    // A stored share flag above 0 means sized in percent.
    const bool inPercent = storedSizePercent(m_settings) > 0;
    (inPercent ? m_sizePercentOption : m_sizePointsOption)->setChecked(true);
    m_sizePercentBox->setEnabled(inPercent);
}

void LookChoices::readInto(TextStamp& stamp) const {
    stamp.Position = m_positionBox->currentText();
    stamp.FontName = m_stampTextBox.font().family();
    // Rounded half to even: 10.5 points gives 10, 11.5 gives 12.
    stamp.FontSize = int(roundHalfEven(m_stampTextBox.font().pointSizeF()));
    // A share of 0 tells the stamp it is sized in points.
    stamp.FontSizePercent = m_sizePercentOption->isChecked() ? m_sizePercentBox->value() : 0;
    stamp.BackgroundType =
        m_boxColorOption->isChecked() ? TextStamp::SolidBox : TextStamp::Transparent;
    stamp.FontColor = m_fontColorSwatch->color();
    stamp.BoxColor = m_boxColorSwatch->color();
}

void LookChoices::showStamp(const TextStamp& stamp, bool first) {
    // Only while the first stamp is shown do edits reach the settings.
    m_storesFirst = first;
    // m_showing stays true until return, so the signals raised by filling the controls neither
    // store nor announce.
    const QScopedValueRollback<bool> showing(m_showing, true);
    m_positionBox->setCurrentText(stamp.Position);
    (stamp.BackgroundType == TextStamp::SolidBox ? m_boxColorOption : m_transparentOption)
        ->setChecked(true);
    m_boxColorSwatch->setColor(stamp.BoxColor);
    m_fontColorSwatch->setColor(stamp.FontColor);
    QFont font = m_stampTextBox.font();
    font.setFamily(stamp.FontName);
    font.setPointSize(stamp.FontSize);
    m_stampTextBox.setFont(font);
    const bool inPercent = stamp.FontSizePercent > 0;
    if (inPercent)
        m_sizePercentBox->setValue(stamp.FontSizePercent);
    else if (first)
        // Sized in points, the first stamp keeps its share for when it is sized so again.
        m_sizePercentBox->setValue(storedSizeShare(m_settings));
    (inPercent ? m_sizePercentOption : m_sizePointsOption)->setChecked(true);
    m_sizePercentBox->setEnabled(inPercent);
    showStampColor();
    showFontInUse();
}

// The position frame stays enabled whatever the text look's state.
void LookChoices::setTextLookEnabled(bool enabled) {
    for (QWidget* frame : {m_fontFrame, m_fontColorFrame, m_backgroundFrame})
        frame->setEnabled(enabled);
}

// Settings hold the first stamp's look only, and filling the controls in showStamp writes nothing.
void LookChoices::store(const QString& key, const QString& value) {
    if (m_storesFirst && !m_showing)
        m_settings.WriteSetting(key, value);
}

void LookChoices::announce() {
    if (!m_showing)
        Q_EMIT changed();
}

void LookChoices::chooseShownFont() {
    const QFont shown = m_stampTextBox.font();
    // The dialog keeps the styles last chosen in it; only face and size come from the shown font.
    QFont dialog = m_fontDialogState;
    dialog.setFamily(shown.family());
    dialog.setPointSizeF(shown.pointSizeF());
    const std::optional<QFont> chosen = m_dialogs.chooseFont(dialog);
    if (!chosen)
        return;
    m_fontDialogState = *chosen;
    // Only family and size reach the text box; bold, italic and the rest stay in m_fontDialogState
    // for the next time the dialog opens.
    QFont font = shown;
    font.setFamily(chosen->family());
    font.setPointSizeF(chosen->pointSizeF());
    m_stampTextBox.setFont(font);
    showFontInUse();
    announce();
}

void LookChoices::fontClicked() {
    // For a stamp other than the first the font is chosen without reading or writing settings.
    if (!m_storesFirst)
        return chooseShownFont();
    GuardedProcedure click(m_reporter, errorLocation("Form1", "PushButton6_Click"));
    const auto flag = [this](const QString& key) {
        return settingIsExactlyTrue(m_settings.ReadSetting(key, keys::defaults::FontStyle));
    };
    // A reference, so each step writes straight into m_fontDialogState and the result lasts to
    // later clicks.
    QFont& dialog = m_fontDialogState;
    click.step(6, [&] {
        dialog.setFamily(m_settings.ReadSetting(keys::FontName, keys::defaults::FontName));
    });
    // Each style flag is true only for a stored value that is exactly true, per
    // settingIsExactlyTrue.
    click.step(8, [&] { dialog.setBold(flag(keys::FontBold)); });
    click.step(10, [&] { dialog.setItalic(flag(keys::FontItalic)); });
    click.step(12, [&] {
        dialog.setPointSize(
            settingToInt16(m_settings.ReadSetting(keys::FontSize, keys::defaults::FontSize))
                .valueOrThrow());
    });
    click.step(14, [&] { dialog.setStrikeOut(flag(keys::FontStrikeThru)); });
    click.step(16, [&] { dialog.setUnderline(flag(keys::FontUnderLine)); });
    // Cancel leaves the dialog's face and size as given, so they are written and applied again.
    click.step(18, [&] { dialog = m_dialogs.chooseFont(dialog).value_or(dialog); });
    click.step(20, [&] { m_settings.WriteSetting(keys::FontName, dialog.family()); });
    click.step(22, [&] {
        m_settings.WriteSetting(keys::FontSize, fontSizeSettingText(dialog.pointSizeF()));
    });
    click.step(24, [&] {
        QFont font = m_stampTextBox.font();
        font.setFamily(dialog.family());
        m_stampTextBox.setFont(font);
    });
    click.step(26, [&] {
        QFont font = m_stampTextBox.font();
        font.setPointSizeF(dialog.pointSizeF());
        m_stampTextBox.setFont(font);
    });
    click.step(28, [&] { showFontInUse(); });
    // Announced even after a cancel, since face and size are written and applied again then.
    announce();
}

void LookChoices::chooseSwatchColor(GuardedProcedure& click, ColorSwatch* swatch) {
    // Cancel leaves the dialog's colour as given, so the swatch keeps its own.
    QColor chosen;
    click.step(4, [&] { chosen = toQColor(swatch->color()); });
    click.step(6, [&] { chosen = m_dialogs.chooseColor(chosen).value_or(chosen); });
    click.step(8, [&] { swatch->setColor(toColorValue(chosen)); });
}

void LookChoices::fontColorClicked() {
    GuardedProcedure click(m_reporter, errorLocation("Form1", "PushButton10_Click"));
    chooseSwatchColor(click, m_fontColorSwatch);
    click.step(10, [&] { showStampColor(); });
    // The font colour is previewed in the text box before it is stored; the box colour has no
    // preview there.
    click.step(12, [&] { store(keys::Color, QString::number(m_fontColorSwatch->color())); });
    announce();
}

void LookChoices::boxColorClicked() {
    GuardedProcedure click(m_reporter, errorLocation("Form1", "PushButton5_Click"));
    chooseSwatchColor(click, m_boxColorSwatch);
    click.step(10, [&] { store(keys::Backcolor, QString::number(m_boxColorSwatch->color())); });
    announce();
}

void LookChoices::showStampColor() {
    QPalette colors = m_stampTextBox.palette();
    colors.setColor(QPalette::Text, toQColor(m_fontColorSwatch->color()));
    m_stampTextBox.setPalette(colors);
}

void LookChoices::reportMissingFont() {
    const QString saved = m_settings.ReadSetting(keys::FontName);
    showFontInUse();
    // MissingFontTold holds the last family reported, so the same missing font is told once across
    // starts, while a different missing font is told again.
    if (!isMissingChosenFont(saved) || m_settings.ReadSetting(keys::MissingFontTold) == saved)
        return;
    m_settings.WriteSetting(keys::MissingFontTold, saved);
    // The family drawn in its stead, as FontForText picks it for an empty text.
    const QString used = FontForText(saved, QString()).family;
    // Said once the window is up, never in the middle of its start.
    QMetaObject::invokeMethod(
        this,
        [this, saved, used] {
            m_dialogs.message(
                m_title,
                QStringLiteral("The font \"%1\" chosen last time is not installed; the stamp is "
                               "drawn in \"%2\" until another font is chosen.")
                    .arg(saved, used),
                Dialogs::Icon::None);
        },
        Qt::QueuedConnection);
}

// An empty name or the default name never counts as missing, even when not installed.
bool LookChoices::isMissingChosenFont(const QString& family) {
    // The default is what a cancelled font dialog stores too: never the user's own choice.
    return !family.isEmpty() && family != keys::defaults::FontName && !isFontAvailable(family);
}

void LookChoices::showFontInUse() {
    // The caption stays short, so the column keeps its width; the stand-in is in the tooltip.
    const QString chosen = m_stampTextBox.font().family();
    QString tip = QStringLiteral("Chooses the font and size of the stamp");
    if (isMissingChosenFont(chosen))
        tip += QStringLiteral(". %1 is not installed: the stamp is drawn in %2")
                   .arg(chosen, FontForText(chosen, QString()).family);
    m_fontButton->setToolTip(tip);
    m_fontButton->setAccessibleDescription(tip);
}

} // namespace orvelle
