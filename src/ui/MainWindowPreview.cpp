// The stamp preview: the video it draws on and the choices it follows.
#include "ui/MainWindow.h"

#include "engine/StampTextResolver.h"
#include "ui/ColorSwatch.h"
#include "ui/StampPreview.h"
#include "ui/VideoListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace orvelle {

void MainWindow::buildPreview() {
    m_stampPreview = new StampPreview([this] { return readOptions(); },
                                      [this] { return m_videoListView->subjectEntry(); });
}

void MainWindow::connectPreview() {
    StampPreview* preview = m_stampPreview;
    const auto refresh = [preview] { preview->refresh(); };
    connect(m_stampTextEdit, &QPlainTextEdit::textChanged, preview, refresh);
    connect(m_stampKindBox, &QComboBox::currentIndexChanged, preview, refresh);
    connect(m_positionBox, &QComboBox::currentIndexChanged, preview, refresh);
    connect(m_boxColorOption, &QRadioButton::toggled, preview, refresh);
    connect(m_showMillisecondsBox, &QCheckBox::toggled, this, [this, preview] {
        // The stamp text box shows a running clock's first frame, milliseconds and all.
        if (clockFaceOf(m_stampKindBox->currentIndex()))
            refreshStampText(false);
        preview->refresh();
    });
    for (auto signal : {&VideoList::rowsInserted, &VideoList::rowsRemoved})
        connect(&m_videoList, signal, preview, refresh);
    connect(&m_videoList, &VideoList::modelReset, preview, refresh);
    connect(&m_videoList, &VideoList::dataChanged, preview, refresh);
    connect(m_videoListView->selectionModel(), &QItemSelectionModel::selectionChanged, preview,
            refresh);
    // The font and its colour show in the stamp text box; the box colour in its swatch.
    preview->followLookOf(m_stampTextEdit);
    preview->followLookOf(m_boxColorSwatch);
}

} // namespace orvelle
