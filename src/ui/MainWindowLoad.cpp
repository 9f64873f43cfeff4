// Start-up of the main window: every choice comes back from the settings store.
#include "ui/MainWindow.h"

#include "engine/Placement.h"
#include "engine/StampTextResolver.h"
#include "filelist/SampleFiles.h"
#include "platform/Failure.h"
#include "platform/FileOps.h"
#include "platform/GuardedProcedure.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/ApplicationTitle.h"
#include "ui/CaptionedProgressBar.h"
#include "ui/ColorSwatch.h"
#include "ui/VideoListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>

// Resources of a static library are registered by hand, outside any namespace.
static void registerResources() {
    Q_INIT_RESOURCE(orvelle);
}

namespace orvelle {

namespace {

// The user's desktop folder followed by the separator, as the output folder's default.
QString defaultOutputFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        throw Failure(QStringLiteral("The desktop folder could not be determined."));
    return QDir::toNativeSeparators(desktop) + QDir::separator();
}

// One step per entry, on every other line from `firstLine`. Filling a list chooses nothing;
// only the restore that follows does.
void fill(GuardedProcedure& load, QComboBox* list, const QStringList& entries, int firstLine) {
    const QSignalBlocker quiet(list);
    for (int i = 0; i < entries.size(); ++i)
        load.step(firstLine + 2 * i, [&] { list->addItem(entries.at(i)); });
    list->setCurrentIndex(-1);
}

void choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        list->setCurrentIndex(-1);
        throw Failure(QStringLiteral("Invalid property value: \"%1\"").arg(text));
    }
    list->setCurrentIndex(index);
}

} // namespace

void MainWindow::Form_Load() {
    registerResources();
    GuardedProcedure load(m_reporter, QStringLiteral("in Vantrel2021/08/31.Form1.Form_Load "));
    load.step(4, [this] { applySkin(); });
    load.step(6, [this] { setWindowTitle(kProductName); });
    load.step(7, [this] { setWindowIcon(QIcon(QStringLiteral(":/orvelle/orvelle.png"))); });
    load.step(8, [this] { m_applicationTitle = applicationTitleFor(kProductName); });
    bool hasHand = false;
    load.step(10, [&] { hasHand = FileExists(dataFile(QStringLiteral("HAND-M.CUR"))); });
    if (hasHand)
        load.step(12, [this] {
            const QPixmap hand(dataFile(QStringLiteral("HAND-M.CUR")));
            if (hand.isNull())
                throw Failure(QStringLiteral("The pointer file HAND-M.CUR could not be read."));
            m_handPointer = QCursor(hand);
        });
    QString snapshot;
    load.step(17, [&] { snapshot = m_settings.ReadSetting(keys::Snapshot); });
    if (snapshot.isEmpty())
        load.step(18, [this] {
            m_settings.WriteSetting(keys::Snapshot,
                                    BuildSampleList(dataFile(QStringLiteral("Samples"))));
        });
    load.step(53, [this] { m_videoList.setHeaderText(QStringLiteral(" Video File(s)")); });
    load.step(55, [this] {
        m_listView1->setColumnWidth(0, VideoListView::kColumnTwips * m_listView1->logicalDpiX() /
                                           1440);
    });
    fill(load, m_combo2, positionNames(), 57);
    load.step(75, [this] {
        choose(m_combo2, m_settings.ReadSetting(keys::Position, keys::defaults::Position));
    });
    load.step(77, [this] {
        m_picture1->setColor(ColorValue(
            settingToInt32(m_settings.ReadSetting(keys::Backcolor, keys::defaults::Backcolor))));
    });
    load.step(79, [this] {
        m_picture2->setColor(
            ColorValue(settingToInt32(m_settings.ReadSetting(keys::Color, keys::defaults::Color))));
    });
    load.step(81, [this] {
        m_text1->setText(m_settings.ReadSetting(keys::OutputFolder, defaultOutputFolder()));
    });
    double backgroundType = keys::defaults::BackgroundType;
    load.step(83, [&] {
        backgroundType = settingToNumber(
            m_settings.ReadSetting(keys::BackgroundType, keys::defaults::BackgroundType));
    });
    if (backgroundType == 1)
        load.step(85, [this] { m_option1->setChecked(true); });
    else
        load.step(88, [this] { m_option2->setChecked(true); });
    load.step(91, [this] {
        m_check1->setChecked(
            settingToInt16(m_settings.ReadSetting(keys::Check1, keys::defaults::Check1)) != 0);
    });
    bool option8 = m_option8->isChecked();
    bool option9 = m_option9->isChecked();
    load.step(93, [&] {
        option8 = settingToTruth(m_settings.ReadSetting(keys::Option8, keys::defaults::Option8));
    });
    load.step(95, [&] {
        option9 = settingToTruth(m_settings.ReadSetting(keys::Option9, keys::defaults::Option9));
    });
    restoreSaveOptions(option8, option9);
    bool folderChosen = false;
    load.step(97, [&] { folderChosen = m_option8->isChecked(); });
    if (folderChosen)
        load.step(99, [this] { m_frame6->setEnabled(true); });
    else
        load.step(102, [this] { m_frame6->setEnabled(false); });
    load.step(105, [this] {
        QFont font = m_text5->font();
        font.setFamily(m_settings.ReadSetting(keys::FontName, keys::defaults::FontName));
        m_text5->setFont(font);
    });
    load.step(107, [this] {
        QFont font = m_text5->font();
        font.setPointSize(
            settingToInt16(m_settings.ReadSetting(keys::FontSize, keys::defaults::FontSize)));
        m_text5->setFont(font);
    });
    load.step(109, [this] { showStampColor(); });
    load.step(111, [this] { m_text5->setPlainText(QStringLiteral("Your text goes here")); });
    fill(load, m_combo6, stampKindNames(), 113);
    load.step(145, [this] {
        choose(m_combo6, m_settings.ReadSetting(keys::Combo6, keys::defaults::Combo6));
    });
    load.step(147, [this] { StampCombo(true); });
}

void MainWindow::applySkin() {
    const QString skin = dataFile(QStringLiteral("x/o.cjs"));
    if (!QFile::exists(skin))
        return;
    const QColor buttonFace = palette().color(QPalette::Button);
    QList<QWidget*> painted = {this};
    for (QWidget* child : findChildren<QWidget*>())
        if (qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) ||
            qobject_cast<QGroupBox*>(child))
            painted.append(child);
    for (QWidget* widget : painted) {
        QPalette colors = widget->palette();
        colors.setColor(QPalette::Window, buttonFace);
        widget->setPalette(colors);
        widget->setAutoFillBackground(true);
    }
    // The skin itself is a Qt style sheet.
    QFile file(skin);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Failure(QStringLiteral("The skin %1 could not be read.").arg(skin));
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

} // namespace orvelle
