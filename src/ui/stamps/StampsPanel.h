#pragma once

#include "engine/StampOptions.h"

#include <QObject>

#include <functional>
#include <optional>

class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QUndoStack;
class QWidget;

namespace orvelle {

class Dialogs;
class SettingsStore;

// The "Stamps" list: the first text stamp, then the further stamps, texts and pictures, drawn
// after it in order. The choices beside the list show and edit the stamp selected there; a
// picture's file, height and opacity are chosen under the list. Adding, removing, moving and
// choosing another picture are undone with "Undo" (Ctrl+Z in the list).
class StampsPanel : public QObject {
    Q_OBJECT
public:
    // The first text stamp as the choices keep it; a text stamp added starts with its look.
    using ReadFirst = std::function<TextStamp()>;

    StampsPanel(SettingsStore& settings, Dialogs& dialogs, const QString& title, ReadFirst first);
    ~StampsPanel() override;

    QGroupBox* frame() const { return m_frame; }
    QList<QWidget*> tabOrder() const;

    // Reads the saved further stamps; a picture that is gone is said once, and that stamp
    // draws nothing until a picture is chosen for it again.
    void restore();
    void readInto(StampOptions& options) const;

    void addTextStamp();
    void addPicture();
    void removeSelected();
    void moveSelected(int by);
    void undo();
    // The row of the list selected: 0 the first text stamp, 1 on the further stamps.
    void select(int row);
    int selectedRow() const;
    int rowCount() const;
    // The further stamp selected; nothing while the first text stamp is.
    std::optional<FurtherStamp> selectedStamp() const;
    // The choices beside changed the selected further stamp: a text stamp takes all of
    // `shown`, a picture its place.
    void storeShown(const TextStamp& shown);
    // The first text stamp changed: its row says what it shows.
    void firstChanged();
    // Test seams: a picture's choices.
    QSpinBox* sizeBox() const { return m_sizeBox; }
    QSpinBox* opacityBox() const { return m_opacityBox; }

Q_SIGNALS:
    // A stamp the preview draws changed.
    void changed();
    // Another stamp is selected, or the one selected was replaced (an undo, a removal).
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Edit;

    using Change = std::function<int(QList<FurtherStamp>&)>;

    // A change of the list as one step that "Undo" takes back; each returns the row to select.
    void edit(Change redo, Change undo);
    void applyEdit(const Change& change);
    void append(const FurtherStamp& stamp);
    void showList(int selected);
    void showSelected();
    // The selected picture's height or opacity changed.
    void storePictureLook();
    void storeAndShowRow(int row);
    void choosePicture();
    QString rowText(int row) const;

    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    const QString& m_title;
    ReadFirst m_first;
    QList<FurtherStamp> m_stamps;
    QUndoStack* m_history = nullptr;
    bool m_showing = false;
    QGroupBox* m_frame = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_addTextButton = nullptr;
    QPushButton* m_addPictureButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_upButton = nullptr;
    QPushButton* m_downButton = nullptr;
    QPushButton* m_undoButton = nullptr;
    QWidget* m_pictureChoices = nullptr;
    QPushButton* m_pictureButton = nullptr;
    QSpinBox* m_sizeBox = nullptr;
    QSpinBox* m_opacityBox = nullptr;
};

} // namespace orvelle
