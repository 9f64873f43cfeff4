#pragma once

#include "engine/StampOptions.h"

#include <QObject>

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QUndoStack;
class QWidget;

namespace orvelle {

class Dialogs;
class SettingsStore;

// The "Stamps" list: the first text stamp, which the choices beside it edit, then the further
// stamps, texts and pictures, drawn after it in order. A further stamp selected shows its own
// choices under the list. Adding, removing and moving are undone with "Undo".
class StampsPanel : public QObject {
    Q_OBJECT
public:
    // The first text stamp as the choices show it; a text stamp added starts with its look.
    using ReadFirst = std::function<StampOptions()>;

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
    // Test seams: the choices of a further stamp.
    QLineEdit* textBox() const { return m_textBox; }
    QComboBox* kindBox() const { return m_kindBox; }
    QSpinBox* sizeBox() const { return m_sizeBox; }
    QSpinBox* opacityBox() const { return m_opacityBox; }

Q_SIGNALS:
    // A stamp the preview draws changed.
    void changed();

private:
    class Edit;

    void setStamps(const QList<FurtherStamp>& stamps, int selected);
    // Replaces the stamps as one step that "Undo" takes back.
    void editStamps(const QList<FurtherStamp>& stamps, int selected);
    void showList(int selected);
    void showSelected();
    // A choice of the selected further stamp changed.
    void storeSelected();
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
    QWidget* m_textChoices = nullptr;
    QComboBox* m_kindBox = nullptr;
    QLineEdit* m_textBox = nullptr;
    QWidget* m_pictureChoices = nullptr;
    QPushButton* m_pictureButton = nullptr;
    QSpinBox* m_sizeBox = nullptr;
    QSpinBox* m_opacityBox = nullptr;
    QComboBox* m_positionBox = nullptr;
};

} // namespace orvelle
