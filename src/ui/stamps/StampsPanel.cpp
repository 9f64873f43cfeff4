/*
 * Shows the first text stamp in row 0 and the further stamps of m_stamps after it, so row r for r
 * >= 1 is m_stamps[r - 1]. Adding, removing, moving and choosing a picture go through edit as a
 * pair of closures pushed on a QUndoStack. Each closure changes m_stamps and returns the row to
 * select, and applyEdit saves the stamps to the settings, rebuilds the list and emits changed.
 * Edits made beside the list change one entry in place through storeAndShowRow, without an undo
 * step. m_showing keeps the list's and spin boxes' own signals from acting while the panel fills
 * them.
 */
#include "ui/stamps/StampsPanel.h"

#include "engine/StampTextResolver.h"
#include "settings/StoredStamps.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QUndoStack>

namespace orvelle {

namespace {

const QString kPictureFilter = QStringLiteral("Pictures (*.png *.jpg *.jpeg *.webp *.svg)");

} // namespace

// One change of the list, done and undone as the change itself, so that undoing it keeps
// what was chosen for the stamps since.
class StampsPanel::Edit : public QUndoCommand {
public:
    // QUndoStack::push calls redo at once, so pushing an Edit both applies the change and records
    // it.
    Edit(StampsPanel& panel, Change redo, Change undo)
        : m_panel(panel), m_redo(std::move(redo)), m_undo(std::move(undo)) {}

    void undo() override { m_panel.applyEdit(m_undo); }
    void redo() override { m_panel.applyEdit(m_redo); }

private:
    StampsPanel& m_panel;
    Change m_redo;
    Change m_undo;
};

StampsPanel::StampsPanel(SettingsStore& settings, Dialogs& dialogs, const QString& title,
                         ReadFirst first)
    : m_settings(settings), m_dialogs(dialogs), m_title(title), m_first(std::move(first)),
      m_history(new QUndoStack(this)) {
    m_list = named<QListWidget>("StampList");
    // The list is capped at five text lines high.
    m_list->setMaximumHeight(m_list->fontMetrics().height() * 5);
    m_addTextButton = button("AddTextStampButton", QStringLiteral("Add Text Stamp"));
    m_addPictureButton = button("AddPictureButton", QStringLiteral("Add Picture..."));
    m_removeButton = button("RemoveStampButton", QStringLiteral("Remove"));
    m_upButton = button("StampUpButton", QStringLiteral("Move Up"));
    m_downButton = button("StampDownButton", QStringLiteral("Move Down"));
    m_undoButton = button("UndoStampButton", QStringLiteral("Undo"));

    m_pictureButton = button("ChoosePictureButton", QStringLiteral("Picture..."));
    m_sizeBox = named<QSpinBox>("PictureSize");
    // Height runs from 1 to 100 percent; opacity runs from 0 to 100.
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

    auto* grid = new QGridLayout;
    grid->addWidget(m_list, 0, 0, 3, 1);
    grid->addWidget(m_addTextButton, 0, 1);
    grid->addWidget(m_addPictureButton, 0, 2);
    grid->addWidget(m_removeButton, 1, 1);
    grid->addWidget(m_undoButton, 1, 2);
    grid->addWidget(m_upButton, 2, 1);
    grid->addWidget(m_downButton, 2, 2);
    grid->addWidget(m_pictureChoices, 3, 0, 1, 3);
    m_frame = orvelle::frame("StampsFrame", QStringLiteral("Stamps"), grid);
    describe(
        {{m_list, "Stamps", "The stamps drawn on every video, in order"},
         {m_addTextButton, "Add text stamp", "Adds a text stamp with the look of the first"},
         {m_addPictureButton, "Add picture", "Adds a picture stamp, a PNG, JPEG, WebP or SVG file"},
         {m_removeButton, "Remove stamp", "Removes the selected stamp"},
         {m_upButton, "Move stamp up", "Draws the stamp earlier, under the ones after it"},
         {m_downButton, "Move stamp down", "Draws the stamp later, over the ones before it"},
         {m_undoButton, "Undo stamp change", "Takes back the last change of the list"},
         {m_pictureButton, "Choose picture", "Chooses the selected stamp's picture file"},
         {m_sizeBox, "Picture height", "The picture's height as a share of the video's"},
         {m_opacityBox, "Picture opacity", "How opaque the picture is drawn"}});

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
    connect(m_addTextButton, &QPushButton::clicked, this, &StampsPanel::addTextStamp);
    connect(m_addPictureButton, &QPushButton::clicked, this, &StampsPanel::addPicture);
    connect(m_removeButton, &QPushButton::clicked, this, &StampsPanel::removeSelected);
    connect(m_upButton, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_downButton, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(m_undoButton, &QPushButton::clicked, this, &StampsPanel::undo);
    connect(m_pictureButton, &QPushButton::clicked, this, &StampsPanel::choosePicture);
    connect(m_sizeBox, &QSpinBox::valueChanged, this, &StampsPanel::storePictureLook);
    connect(m_opacityBox, &QSpinBox::valueChanged, this, &StampsPanel::storePictureLook);
    // Ctrl+Z and Delete in the list edit the stamps, not the list of videos.
    m_list->installEventFilter(this);
}

StampsPanel::~StampsPanel() = default;

QList<QWidget*> StampsPanel::tabOrder() const {
    return {m_list,       m_addTextButton, m_addPictureButton, m_removeButton, m_upButton,
            m_downButton, m_undoButton,    m_pictureButton,    m_sizeBox,      m_opacityBox};
}

// Clearing the history keeps Undo from stepping back into a list from before the restore. Row 0,
// the first text stamp, is selected. All gone pictures are named in one message.
void StampsPanel::restore() {
    const StoredStamps stored = storedFurtherStamps(m_settings);
    m_stamps = stored.stamps;
    m_history->clear();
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

// Copies the first stamp's look and options, then sets kind 0, a placeholder text and the
// upper-left place.
void StampsPanel::addTextStamp() {
    FurtherStamp stamp;
    stamp.text = m_first();
    stamp.text.StampKind = 0;
    stamp.text.StampText = QStringLiteral("Your text");
    stamp.text.Position = QStringLiteral("Upper-left");
    append(stamp);
}

// Cancelling the dialog adds nothing. If several files are chosen, only the first is used.
void StampsPanel::addPicture() {
    const QStringList files =
        m_dialogs.openFiles(QStringLiteral("Add Picture"), kPictureFilter, QString());
    if (files.isEmpty())
        return;
    FurtherStamp stamp;
    stamp.kind = FurtherStamp::Picture;
    stamp.picture.File = files.first();
    append(stamp);
}

// Redo selects the new last row, which equals the list's new size: with 2 further stamps, the
// added one is row 3. Undo drops the last entry and selects the row that was selected before the
// add.
void StampsPanel::append(const FurtherStamp& stamp) {
    const int selected = selectedRow();
    edit(
        [stamp](QList<FurtherStamp>& stamps) {
            stamps.append(stamp);
            return int(stamps.size());
        },
        [selected](QList<FurtherStamp>& stamps) {
            stamps.removeLast();
            return selected;
        });
}

// Row 0 and no selection (-1) cannot be removed. Redo selects the row that took the removed one's
// place, or else the new last row. Removing row 3 of 3 selects row 2, and removing the only
// further stamp selects row 0. Undo puts the stamp back at its index and selects it.
void StampsPanel::removeSelected() {
    const int row = selectedRow();
    if (row < 1 || row > m_stamps.size())
        return;
    const FurtherStamp removed = m_stamps[row - 1];
    edit(
        [row](QList<FurtherStamp>& stamps) {
            stamps.removeAt(row - 1);
            return qMin(row, int(stamps.size()));
        },
        [row, removed](QList<FurtherStamp>& stamps) {
            stamps.insert(row - 1, removed);
            return row;
        });
}

// Rows become indexes by subtracting 1, and the undo moves back: moving row 3 up calls
// stamps.move(2, 1), and its undo calls stamps.move(1, 2). The first stamp is never moved, nor is
// a further stamp moved into row 0.
void StampsPanel::moveSelected(int by) {
    const int row = selectedRow();
    const int to = row + by;
    if (row < 1 || to < 1 || to > m_stamps.size())
        return;
    const auto move = [](int from, int into) {
        return [from, into](QList<FurtherStamp>& stamps) {
            stamps.move(from - 1, into - 1);
            return into;
        };
    };
    edit(move(row, to), move(to, row));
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

void StampsPanel::edit(Change redo, Change undo) {
    m_history->push(new Edit(*this, std::move(redo), std::move(undo)));
}

// Every edit, done or undone, is saved at once and rebuilds the whole list, because the rows'
// numbers and texts can all shift.
void StampsPanel::applyEdit(const Change& change) {
    const int selected = change(m_stamps);
    storeFurtherStamps(m_settings, m_stamps);
    showList(selected);
    Q_EMIT changed();
}

// Rows are numbered from 1 in the text, so row 0 reads "1. Text: ...". An own-text kind shows only
// the first line of its text; any other kind shows its name from stampKindNames.
QString StampsPanel::rowText(int row) const {
    const FurtherStamp stamp =
        row == 0 ? FurtherStamp{FurtherStamp::Text, m_first(), {}} : m_stamps[row - 1];
    if (stamp.kind == FurtherStamp::Picture)
        return QStringLiteral("%1. Picture: %2")
            .arg(row + 1)
            .arg(stamp.picture.File.isEmpty() ? QStringLiteral("(none chosen)")
                                              : QFileInfo(stamp.picture.File).fileName());
    const TextStamp& text = stamp.text;
    return QStringLiteral("%1. Text: %2")
        .arg(row + 1)
        .arg(isOwnTextKind(text.StampKind) ? text.StampText.section(QLatin1Char('\n'), 0, 0)
                                           : stampKindNames().value(text.StampKind));
}

// Rebuilding fires currentRowChanged. m_showing holds showSelected back until the list is
// complete, and the single call after the block then acts for the clamped row.
void StampsPanel::showList(int selected) {
    {
        const QScopedValueRollback<bool> showing(m_showing, true);
        m_list->clear();
        for (int row = 0; row <= m_stamps.size(); ++row)
            m_list->addItem(rowText(row));
        m_list->setCurrentRow(qBound(0, selected, int(m_stamps.size())));
    }
    showSelected();
}

// Remove, up and down act only on further stamps: up is off on row 1, and down is off on the last
// row. selectionChanged is emitted on every call, so listeners reload even after an undo that
// keeps the same row number.
void StampsPanel::showSelected() {
    if (m_showing)
        return;
    const int row = selectedRow();
    const bool further = row >= 1 && row <= m_stamps.size();
    m_removeButton->setEnabled(further);
    m_upButton->setEnabled(further && row > 1);
    m_downButton->setEnabled(further && row < m_stamps.size());
    m_undoButton->setEnabled(m_history->canUndo());
    const bool picture = further && m_stamps[row - 1].kind == FurtherStamp::Picture;
    m_pictureChoices->setEnabled(picture);
    if (picture) {
        // m_showing keeps the spin boxes' valueChanged from storing these values back as an edit.
        // The stored size is rounded to the box's whole percent.
        const QScopedValueRollback<bool> showing(m_showing, true);
        m_sizeBox->setValue(qRound(m_stamps[row - 1].picture.SizePercent));
        m_opacityBox->setValue(m_stamps[row - 1].picture.OpacityPercent);
    }
    Q_EMIT selectionChanged();
}

std::optional<FurtherStamp> StampsPanel::selectedStamp() const {
    const int row = selectedRow();
    if (row < 1 || row > m_stamps.size())
        return std::nullopt;
    return m_stamps[row - 1];
}

// Only the selected further stamp is stored. With the first stamp or nothing selected, the call
// does nothing.
void StampsPanel::storeShown(const TextStamp& shown) {
    const int row = selectedRow();
    if (row < 1 || row > m_stamps.size())
        return;
    FurtherStamp& stamp = m_stamps[row - 1];
    // The frames announce a choice shown again as a change too.
    if (stamp.kind == FurtherStamp::Picture) {
        if (stamp.picture.Position == shown.Position)
            return;
        stamp.picture.Position = shown.Position;
    } else {
        TextStamp text = shown;
        // The box shows the text a kind makes; the stamp keeps the text last typed for it.
        if (!isOwnTextKind(text.StampKind))
            text.StampText = stamp.text.StampText;
        // An unchanged stamp is neither saved nor announced, so frames refilled on a selection
        // cause no save.
        if (stamp.text == text)
            return;
        stamp.text = text;
    }
    storeAndShowRow(row);
}

// Only row 0's text is refreshed, since the first stamp's values are kept by the choices and not
// in m_stamps.
void StampsPanel::firstChanged() {
    if (QListWidgetItem* item = m_list->item(0))
        item->setText(rowText(0));
}

// Height and opacity are saved directly, without an undo step. This happens only when a picture
// stamp is selected and the boxes are not being filled.
void StampsPanel::storePictureLook() {
    const int row = selectedRow();
    if (m_showing || row < 1 || row > m_stamps.size() ||
        m_stamps[row - 1].kind != FurtherStamp::Picture)
        return;
    m_stamps[row - 1].picture.SizePercent = m_sizeBox->value();
    m_stamps[row - 1].picture.OpacityPercent = m_opacityBox->value();
    storeAndShowRow(row);
}

void StampsPanel::storeAndShowRow(int row) {
    storeFurtherStamps(m_settings, m_stamps);
    m_list->item(row)->setText(rowText(row));
    Q_EMIT changed();
}

// Undo and Delete in the list are taken on both event types. Accepting the ShortcutOverride stops
// the window's shortcut from firing, so the key then arrives as a KeyPress, which does the work.
// Other keys and events pass on.
bool StampsPanel::eventFilter(QObject* watched, QEvent* event) {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (watched != m_list || (!override && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undoKey = key->matches(QKeySequence::Undo);
    const bool removeKey = key->matches(QKeySequence::Delete);
    if (!undoKey && !removeKey)
        return QObject::eventFilter(watched, event);
    // Taken from the window's own Ctrl+Z, which undoes the list of videos.
    event->accept();
    if (override)
        return true;
    if (undoKey)
        undo();
    else
        removeSelected();
    return true;
}

// The dialog opens at the current file. The undo closure captures the file from before, so undo
// puts it back in the same row.
void StampsPanel::choosePicture() {
    const int row = selectedRow();
    if (row < 1 || row > m_stamps.size())
        return;
    const QStringList files = m_dialogs.openFiles(QStringLiteral("Choose Picture"), kPictureFilter,
                                                  m_stamps[row - 1].picture.File);
    if (files.isEmpty())
        return;
    const auto choose = [row](const QString& file) {
        return [row, file](QList<FurtherStamp>& stamps) {
            stamps[row - 1].picture.File = file;
            return row;
        };
    };
    edit(choose(files.first()), choose(m_stamps[row - 1].picture.File));
}

} // namespace orvelle
