// The stamp preview: the video it draws on and the choices it follows.
#include "ui/MainWindow.h"

#include "engine/StampTextResolver.h"
#include "ui/ColorSwatch.h"
#include "ui/FullSizePreview.h"
#include "ui/StampPreview.h"
#include "ui/VideoListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvelle {

void MainWindow::buildPreview() {
    m_stampPreview = new StampPreview([this] { return readOptions(); },
                                      [this] { return m_videoListView->subjectEntry(); });
    m_fullSizeButton = new QPushButton(QStringLiteral("View at Full Si&ze"));
    m_fullSizeButton->setObjectName(QStringLiteral("FullSizeButton"));
    m_fullSizeButton->setAutoDefault(true);
}

void MainWindow::showFullSizePreview() {
    if (!m_fullSizePreview)
        m_fullSizePreview = new FullSizePreview(this);
    refreshFullSizePreview();
    if (!m_fullSizePreview->isVisible())
        m_fullSizePreview->fitToPicture();
    m_fullSizePreview->show();
    m_fullSizePreview->raise();
    m_fullSizePreview->activateWindow();
}

void MainWindow::refreshFullSizePreview() {
    const QImage& picture = m_stampPreview->picture();
    m_fullSizePreview->showPicture(picture, QStringLiteral("%1 %2 %3 x %4")
                                                .arg(m_applicationTitle, QChar(0x2014))
                                                .arg(picture.width())
                                                .arg(picture.height()));
}

void MainWindow::connectPreview() {
    StampPreview* preview = m_stampPreview;
    connect(m_fullSizeButton, &QPushButton::clicked, this, &MainWindow::showFullSizePreview);
    // Double-click on the preview opens it at full size too (the filter sees it).
    preview->installEventFilter(this);
    connect(preview, &StampPreview::shown, this, [this] {
        if (m_fullSizePreview && m_fullSizePreview->isVisible())
            refreshFullSizePreview();
    });
    const auto refresh = [preview] { preview->refresh(); };
    // The window's own writes into the stamp text box (a run's text for each file, the text
    // of a new kind) draw nothing: what made them draws if it changes the picture.
    connect(m_stampTextEdit, &QPlainTextEdit::textChanged, preview, [this, preview] {
        if (!m_writingStampText)
            preview->refresh();
    });
    connect(m_stampKindBox, &QComboBox::currentIndexChanged, preview, refresh);
    connect(m_positionBox, &QComboBox::currentIndexChanged, preview, refresh);
    connect(m_boxColorOption, &QRadioButton::toggled, preview, refresh);
    connect(m_showMillisecondsBox, &QCheckBox::toggled, this, [this, preview] {
        // The stamp text box shows a running clock's first frame, milliseconds and all.
        if (clockFaceOf(m_stampKindBox->currentIndex()))
            refreshStampText(false);
        preview->refresh();
    });
    // Of the list, only the video to draw on matters: not what a run says about each entry.
    const auto followSubject = [preview] { preview->followSubject(); };
    for (auto signal : {&VideoList::rowsInserted, &VideoList::rowsRemoved})
        connect(&m_videoList, signal, preview, followSubject);
    connect(&m_videoList, &VideoList::rowsMoved, preview, followSubject);
    connect(&m_videoList, &VideoList::modelReset, preview, followSubject);
    connect(m_videoListView->selectionModel(), &QItemSelectionModel::selectionChanged, preview,
            followSubject);
    // The font and its colour show in the stamp text box; the box colour in its swatch.
    preview->followLookOf(m_stampTextEdit);
    preview->followLookOf(m_boxColorSwatch);
}

} // namespace orvelle
