#include "ui/stamps/StampsPanel.h"

#include "engine/Placement.h"
#include "engine/StampTextResolver.h"
#include "settings/StoredStamps.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QUndoStack>

namespace orvelle {

namespace {

const QString kPictureFilter = QStringLiteral("Pictures (*.png *.jpg *.jpeg *.webp)");

} // namespace

// One change of the list: the stamps before and after it, and the row selected with each.
class StampsPanel::Edit : public QUndoCommand {
public:
    Edit(StampsPanel& panel, QList<FurtherStamp> before, int selectedBefore,
         QList<FurtherStamp> after, int selectedAfter)
        : m_panel(panel), m_before(std::move(before)), m_after(std::move(after)),
          m_selectedBefore(selectedBefore), m_selectedAfter(selectedAfter) {}

    void undo() override { m_panel.setStamps(m_before, m_selectedBefore); }
    void redo() override { m_panel.setStamps(m_after, m_selectedAfter); }

private:
    StampsPanel& m_panel;
    QList<FurtherStamp> m_before;
    QList<FurtherStamp> m_after;
    int m_selectedBefore;
    int m_selectedAfter;
};

StampsPanel::StampsPanel(SettingsStore& settings, Dialogs& dialogs, const QString& title,
                         ReadFirst first)
    : m_settings(settings), m_dialogs(dialogs), m_title(title), m_first(std::move(first)),
      m_history(new QUndoStack(this)) {
    m_list = named<QListWidget>("StampList");
    m_list->setMaximumHeight(m_list->fontMetrics().height() * 5);
    m_addTextButton = button("AddTextStampButton", QStringLiteral("Add Text Stamp"));
    m_addPictureButton = button("AddPictureButton", QStringLiteral("Add Picture..."));
    m_removeButton = button("RemoveStampButton", QStringLiteral("Remove"));
    m_upButton = button("StampUpButton", QStringLiteral("Move Up"));
    m_downButton = button("StampDownButton", QStringLiteral("Move Down"));
    m_undoButton = button("UndoStampButton", QStringLiteral("Undo"));

    m_textBox = named<QLineEdit>("FurtherStampText");
    m_kindBox = named<QComboBox>("FurtherStampKind");
    m_kindBox->addItems(stampKindNames());
    // The kinds' long names would widen the window; the list opens as wide as they need.
    m_kindBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_kindBox->setMinimumContentsLength(10);
    auto* textRow = new QHBoxLayout;
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->addWidget(m_kindBox);
    textRow->addWidget(m_textBox, 1);
    m_textChoices = new QWidget;
    m_textChoices->setLayout(textRow);

    m_pictureButton = button("ChoosePictureButton", QStringLiteral("Picture..."));
    m_sizeBox = named<QSpinBox>("PictureSize");
    m_sizeBox->setRange(1, 100);
    m_sizeBox->setSuffix(QStringLiteral(" % high"));
    m_opacityBox = named<QSpinBox>("PictureOpacity");
    m_opacityBox->setRange(0, 100);
    m_opacityBox->setSuffix(QStringLiteral(" % opaque"));
    auto* pictureRow = new QHBoxLayout;
    pictureRow->setContentsMargins(0, 0, 0, 0);
    pictureRow->addWidget(m_pictureButton);
    pictureRow->addWidget(m_sizeBox);
    pictureRow->addWidget(m_opacityBox);
    m_pictureChoices = new QWidget;
    m_pictureChoices->setLayout(pictureRow);

    m_positionBox = named<QComboBox>("FurtherStampPosition");
    m_positionBox->addItems(positionNames());

    auto* grid = new QGridLayout;
    grid->addWidget(m_list, 0, 0, 3, 1);
    grid->addWidget(m_addTextButton, 0, 1);
    grid->addWidget(m_addPictureButton, 0, 2);
    grid->addWidget(m_removeButton, 1, 1);
    grid->addWidget(m_undoButton, 1, 2);
    grid->addWidget(m_upButton, 2, 1);
    grid->addWidget(m_downButton, 2, 2);
    grid->addWidget(m_textChoices, 3, 0, 1, 3);
    grid->addWidget(m_pictureChoices, 4, 0, 1, 3);
    auto* place = new QHBoxLayout;
    place->addWidget(new QLabel(QStringLiteral("Place:")));
    place->addWidget(m_positionBox, 1);
    grid->addLayout(place, 5, 0, 1, 3);
    m_frame = orvelle::frame("StampsFrame", QStringLiteral("Stamps"), grid);
    describe({{m_list, "Stamps", "The stamps drawn on every video, in order"},
              {m_addTextButton, "Add text stamp", "Adds a text stamp with the look of the first"},
              {m_addPictureButton, "Add picture", "Adds a picture stamp, a PNG, JPEG or WebP file"},
              {m_removeButton, "Remove stamp", "Removes the selected stamp"},
              {m_upButton, "Move stamp up", "Draws the stamp earlier, under the ones after it"},
              {m_downButton, "Move stamp down", "Draws the stamp later, over the ones before it"},
              {m_undoButton, "Undo stamp change", "Takes back the last change of the list"},
              {m_kindBox, "Stamp's kind", "What the selected text stamp shows"},
              {m_textBox, "Stamp's text", "The selected stamp's own text or pattern"},
              {m_pictureButton, "Choose picture", "Chooses the selected stamp's picture file"},
              {m_sizeBox, "Picture height", "The picture's height as a share of the video's"},
              {m_opacityBox, "Picture opacity", "How opaque the picture is drawn"},
              {m_positionBox, "Stamp's place", "Where the selected stamp goes"}});

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
    connect(m_addTextButton, &QPushButton::clicked, this, &StampsPanel::addTextStamp);
    connect(m_addPictureButton, &QPushButton::clicked, this, &StampsPanel::addPicture);
    connect(m_removeButton, &QPushButton::clicked, this, &StampsPanel::removeSelected);
    connect(m_upButton, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_downButton, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(m_undoButton, &QPushButton::clicked, this, &StampsPanel::undo);
    connect(m_pictureButton, &QPushButton::clicked, this, &StampsPanel::choosePicture);
    connect(m_textBox, &QLineEdit::textEdited, this, &StampsPanel::storeSelected);
    connect(m_kindBox, &QComboBox::currentIndexChanged, this, &StampsPanel::storeSelected);
    connect(m_sizeBox, &QSpinBox::valueChanged, this, &StampsPanel::storeSelected);
    connect(m_opacityBox, &QSpinBox::valueChanged, this, &StampsPanel::storeSelected);
    connect(m_positionBox, &QComboBox::currentTextChanged, this, &StampsPanel::storeSelected);
    showList(0);
}

StampsPanel::~StampsPanel() = default;

QList<QWidget*> StampsPanel::tabOrder() const {
    return {m_list,       m_addTextButton, m_addPictureButton, m_removeButton, m_upButton,
            m_downButton, m_undoButton,    m_kindBox,          m_textBox,      m_pictureButton,
            m_sizeBox,    m_opacityBox,    m_positionBox};
}

void StampsPanel::restore() {
    const StoredStamps stored = storedFurtherStamps(m_settings);
    m_stamps = stored.stamps;
    showList(0);
    if (!stored.gonePictures.isEmpty())
        m_dialogs.message(m_title,
                          QStringLiteral("This picture of a stamp is gone:\n%1\nThat stamp is "
                                         "skipped until a picture is chosen for it again.")
                              .arg(stored.gonePictures.join(QLatin1Char('\n'))),
                          Dialogs::Icon::Warning);
}

void StampsPanel::readInto(StampOptions& options) const {
    options.FurtherStamps = m_stamps;
}

void StampsPanel::addTextStamp() {
    FurtherStamp stamp;
    stamp.text = m_first();
    stamp.text.StampKind = 0;
    stamp.text.StampText = QStringLiteral("Your text");
    stamp.text.Position = QStringLiteral("Upper-left");
    QList<FurtherStamp> stamps = m_stamps;
    stamps.append(stamp);
    editStamps(stamps, int(stamps.size()));
}

void StampsPanel::addPicture() {
    const QStringList files =
        m_dialogs.openFiles(QStringLiteral("Add Picture"), kPictureFilter, QString());
    if (files.isEmpty())
        return;
    FurtherStamp stamp;
    stamp.kind = FurtherStamp::Picture;
    stamp.picture.File = files.first();
    QList<FurtherStamp> stamps = m_stamps;
    stamps.append(stamp);
    editStamps(stamps, int(stamps.size()));
}

void StampsPanel::removeSelected() {
    const int row = selectedRow();
    if (row < 1)
        return;
    QList<FurtherStamp> stamps = m_stamps;
    stamps.removeAt(row - 1);
    editStamps(stamps, qMin(row, int(stamps.size())));
}

void StampsPanel::moveSelected(int by) {
    const int row = selectedRow();
    const int to = row + by;
    if (row < 1 || to < 1 || to > m_stamps.size())
        return;
    QList<FurtherStamp> stamps = m_stamps;
    stamps.move(row - 1, to - 1);
    editStamps(stamps, to);
}

void StampsPanel::undo() {
    m_history->undo();
}

void StampsPanel::select(int row) {
    m_list->setCurrentRow(row);
}

int StampsPanel::selectedRow() const {
    return m_list->currentRow();
}

int StampsPanel::rowCount() const {
    return m_list->count();
}

void StampsPanel::editStamps(const QList<FurtherStamp>& stamps, int selected) {
    m_history->push(new Edit(*this, m_stamps, selectedRow(), stamps, selected));
}

void StampsPanel::setStamps(const QList<FurtherStamp>& stamps, int selected) {
    m_stamps = stamps;
    storeFurtherStamps(m_settings, m_stamps);
    showList(selected);
    Q_EMIT changed();
}

QString StampsPanel::rowText(int row) const {
    if (row == 0)
        return QStringLiteral("1. Text: the choices beside");
    const FurtherStamp& stamp = m_stamps[row - 1];
    if (stamp.kind == FurtherStamp::Picture)
        return QStringLiteral("%1. Picture: %2")
            .arg(row + 1)
            .arg(stamp.picture.File.isEmpty() ? QStringLiteral("(none chosen)")
                                              : QFileInfo(stamp.picture.File).fileName());
    const TextStamp& text = stamp.text;
    return QStringLiteral("%1. Text: %2")
        .arg(row + 1)
        .arg(isOwnTextKind(text.StampKind) ? text.StampText
                                           : stampKindNames().value(text.StampKind));
}

void StampsPanel::showList(int selected) {
    m_showing = true;
    m_list->clear();
    for (int row = 0; row <= m_stamps.size(); ++row)
        m_list->addItem(rowText(row));
    m_list->setCurrentRow(qBound(0, selected, int(m_stamps.size())));
    m_showing = false;
    showSelected();
}

void StampsPanel::showSelected() {
    const int row = selectedRow();
    const bool further = row >= 1 && row <= m_stamps.size();
    m_removeButton->setEnabled(further);
    m_upButton->setEnabled(further && row > 1);
    m_downButton->setEnabled(further && row < m_stamps.size());
    m_undoButton->setEnabled(m_history->canUndo());
    const bool picture = further && m_stamps[row - 1].kind == FurtherStamp::Picture;
    m_textChoices->setEnabled(further && !picture);
    m_pictureChoices->setEnabled(picture);
    m_positionBox->setEnabled(further);
    if (!further)
        return;
    const FurtherStamp& stamp = m_stamps[row - 1];
    const bool wasShowing = m_showing;
    m_showing = true;
    m_kindBox->setCurrentIndex(stamp.text.StampKind);
    m_textBox->setText(stamp.text.StampText);
    m_textBox->setEnabled(isOwnTextKind(stamp.text.StampKind));
    m_sizeBox->setValue(qRound(stamp.picture.SizePercent));
    m_opacityBox->setValue(stamp.picture.OpacityPercent);
    m_positionBox->setCurrentText(picture ? stamp.picture.Position : stamp.text.Position);
    m_showing = wasShowing;
}

void StampsPanel::storeSelected() {
    const int row = selectedRow();
    if (m_showing || row < 1 || row > m_stamps.size())
        return;
    FurtherStamp& stamp = m_stamps[row - 1];
    if (stamp.kind == FurtherStamp::Picture) {
        stamp.picture.SizePercent = m_sizeBox->value();
        stamp.picture.OpacityPercent = m_opacityBox->value();
        stamp.picture.Position = m_positionBox->currentText();
    } else {
        if (stamp.text.StampKind != m_kindBox->currentIndex()) {
            // Another kind starts from its own text, as the first stamp's kind list does.
            stamp.text.StampKind = m_kindBox->currentIndex();
            stamp.text.StampText = defaultOwnText(stamp.text.StampKind);
            m_showing = true;
            m_textBox->setText(stamp.text.StampText);
            m_showing = false;
            m_textBox->setEnabled(isOwnTextKind(stamp.text.StampKind));
        } else {
            stamp.text.StampText = m_textBox->text();
        }
        stamp.text.Position = m_positionBox->currentText();
    }
    storeFurtherStamps(m_settings, m_stamps);
    m_list->item(row)->setText(rowText(row));
    Q_EMIT changed();
}

void StampsPanel::choosePicture() {
    const int row = selectedRow();
    if (row < 1 || row > m_stamps.size())
        return;
    const QStringList files = m_dialogs.openFiles(QStringLiteral("Choose Picture"), kPictureFilter,
                                                  m_stamps[row - 1].picture.File);
    if (files.isEmpty())
        return;
    QList<FurtherStamp> stamps = m_stamps;
    stamps[row - 1].picture.File = files.first();
    editStamps(stamps, row);
}

} // namespace orvelle
