/*
 * Builds the stamp text box, the stamp kind list and a help button. The box is both where the user
 * types their own text or pattern and the preview of generated kinds. write() tags each
 * programmatic change with a Writer, so that textChanged can tell a run's text, a kind's text and
 * the user's typing apart. Typed own text and patterns go to the settings for the first stamp. For
 * another stamp they go to the m_further fields. Previews are computed by StampCombo from the
 * values the Sources give.
 */
#include "ui/choices/StampTextChoices.h"

#include "engine/StampPattern.h"
#include "engine/StampTextResolver.h"
#include "platform/ErrorReporter.h"
#include "platform/GuardedProcedure.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/HelpText.h"
#include "ui/StartupSteps.h"
#include "ui/choices/StartupLists.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

namespace orvelle {

namespace {

// The first 16 kind names go into the list in one numbered step and the rest, from the first
// running kind on, in another.
constexpr int kFixedTextKinds = 16;

// Lines of the stamp's font the box always shows, so a pattern of several lines reads whole.
constexpr int kLinesShown = 3;

// Tab with any modifier (Ctrl+Tab too) moves the focus; none becomes part of a stamp.
class StampTextBox : public QPlainTextEdit {
public:
    // The height fits three lines plus frames and margins: e.g. line spacing 20, frame width 1 and
    // document margin 4 give 60 + 2 + 8 = 70.
    QSize minimumSizeHint() const override {
        const int margins = 2 * frameWidth() + int(2 * document()->documentMargin()) +
                            contentsMargins().top() + contentsMargins().bottom();
        return {QPlainTextEdit::minimumSizeHint().width(),
                kLinesShown * fontMetrics().lineSpacing() + margins};
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
            return QPlainTextEdit::keyPressEvent(event);
        // Shift+Tab usually arrives as Backtab; the Shift check also catches a Tab sent with Shift
        // held.
        const bool back = event->key() == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier;
        focusNextPrevChild(!back);
    }
};

} // namespace

StampTextChoices::StampTextChoices(SettingsStore& settings, Dialogs& dialogs,
                                   ErrorReporter& reporter, const QString& title, Sources sources)
    : m_settings(settings), m_dialogs(dialogs), m_reporter(reporter), m_title(title),
      m_sources(std::move(sources)) {
    // setTabChangesFocus also makes plain Tab move on, as well as the key override.
    m_textBox = named<StampTextBox>("Text5");
    m_textBox->setTabChangesFocus(true);
    // This text stays until the DefaultStampText start-up step replaces it.
    m_textBox->setPlainText(QStringLiteral("AAaaBBbbCCcc\n"));
    auto* textLayout = new QVBoxLayout;
    textLayout->addWidget(m_textBox);
    m_textFrame = frame("Frame7", QStringLiteral("Stamp Te&xt"), textLayout);

    m_kindBox = named<QComboBox>("Combo6");
    m_helpButton = button("PushButton11", QStringLiteral("&Help"));
    auto* kindLayout = new QHBoxLayout;
    kindLayout->addWidget(m_kindBox, 1);
    kindLayout->addWidget(m_helpButton);
    m_kindFrame =
        frame("Frame10", QStringLiteral("Stamp Text / Time / &Date / Filename"), kindLayout);

    describe({
        {m_textBox, "Stamp text",
         "The text to stamp, shown in the stamp's font, size and colour; for the other kinds a "
         "preview of the stamp. Tab moves on."},
        {m_kindBox, "Stamp kind",
         "What to stamp: your own text, the time or date of the run, the file's name or path, "
         "one of the file's dates, or a clock that runs with the video"},
        {m_helpButton, "Help", "Explains the stamp kinds, where the results go and the keys"},
    });
    focusNamedControlOnMnemonic(m_textFrame, [this] { return m_textBox; });
    focusNamedControlOnMnemonic(m_kindFrame, [this] { return m_kindBox; });

    connect(m_textBox, &QPlainTextEdit::textChanged, this, &StampTextChoices::textChanged);
    connect(m_kindBox, &QComboBox::currentIndexChanged, this, &StampTextChoices::kindChanged);
    connect(m_helpButton, &QPushButton::clicked, this, &StampTextChoices::helpClicked);
}

QList<QWidget*> StampTextChoices::tabOrder() const {
    return {m_textBox, m_kindBox, m_helpButton};
}

void StampTextChoices::restore(GuardedProcedure& load) {
    using namespace startup;
    // Restore order matters: the list must be filled before the stored kind can be chosen, and the
    // text is shown last.
    load.step(DefaultStampText, [this] { m_textBox->setPlainText(defaultOwnText(0)); });
    fillList(load, m_kindBox, stampKindNames().first(kFixedTextKinds), FirstStampKind);
    fillList(load, m_kindBox, stampKindNames().sliced(kFixedTextKinds), FirstRunningKind);
    load.step(RestoreStampKind, [this] {
        chooseEntry(m_kindBox, m_settings.ReadSetting(keys::StampKind, keys::defaults::StampKind));
    });
    // refresh(true) brings back the saved own text when the restored kind is one the user types.
    load.step(ShowStampText, [this] { refresh(true); });
}

void StampTextChoices::readInto(TextStamp& stamp) const {
    stamp.StampText = m_textBox->toPlainText();
    stamp.StampKind = m_kindBox->currentIndex();
}

void StampTextChoices::showStamp(const TextStamp& stamp, bool first) {
    // Set first, so the handlers that run while the stamp is shown already treat it as first or
    // further.
    m_storesFirst = first;
    const QScopedValueRollback<bool> showing(m_showing, true);
    // A further stamp of a kind that makes its text keeps the text last typed for it, which
    // comes back when the user's own text or pattern is chosen again.
    m_furtherOwnText = stamp.StampKind == kPatternKind ? defaultOwnText(0) : stamp.StampText;
    m_furtherOwnPattern = stamp.StampKind == 0 ? defaultOwnText(kPatternKind) : stamp.StampText;
    {
        // Blocked, so the kind change neither stores the kind nor replaces the stamp's text
        // through refresh(true).
        const QSignalBlocker quiet(m_kindBox);
        m_kindBox->setCurrentIndex(stamp.StampKind);
    }
    // While m_showing is set, this write stores nothing; as a Kind write, it announces nothing
    // either.
    write(stamp.StampText, Writer::Kind);
    // A text made for each file shows the video the preview draws on, not the one it was
    // stored with.
    refresh(false);
    markPatternProblem();
}

void StampTextChoices::setTextEnabled(bool enabled) {
    m_textBox->setEnabled(enabled);
    m_kindBox->setEnabled(enabled);
}

void StampTextChoices::refresh(bool resetOwnText) {
    const int kind = m_kindBox->currentIndex();
    // A text made for each file is shown, not typed: what is typed there would be ignored.
    m_textBox->setReadOnly(!isOwnTextKind(kind));
    // Only on a kind change does an own kind take its saved text; otherwise StampCombo builds the
    // text from the current box, subject, time, locale and correction.
    const QString text =
        resetOwnText && isOwnTextKind(kind)
            ? savedOwnText(kind)
            : StampCombo(kind, m_sources.showMilliseconds(), m_textBox->toPlainText(), resetOwnText,
                         m_sources.subject(), m_reporter, QDateTime::currentDateTime(), QLocale(),
                         m_sources.clockCorrectionSeconds());
    write(text, Writer::Kind);
}

void StampTextChoices::followSubject() {
    // Only a change of video: a folder's scan adds rows in many batches.
    const std::optional<QString> subject = m_sources.subject();
    // std::exchange returns the previous subject, so the preview is rebuilt only when the video
    // really changed.
    if (std::exchange(m_shownSubject, subject) != subject &&
        !isOwnTextKind(m_kindBox->currentIndex()))
        refresh(false);
}

void StampTextChoices::refreshRunningClock() {
    // Only kinds with a clock face change with time; other previews stay as they are.
    if (clockFaceOf(m_kindBox->currentIndex()))
        refresh(false);
}

void StampTextChoices::showRunText(const QString& text) {
    // A run's text is neither stored nor announced, since textChanged returns early for a Run
    // write.
    write(text, Writer::Run);
}

void StampTextChoices::write(const QString& text, Writer writer) {
    // Leaving the same text alone means no textChanged, so no store, no announcement and no loss
    // of pattern marks.
    if (text == m_textBox->toPlainText())
        return;
    // setPlainText fires textChanged before returning, so the handler sees this writer; the
    // rollback then restores the previous one.
    const QScopedValueRollback<Writer> writing(m_writer, writer);
    m_textBox->setPlainText(text);
}

void StampTextChoices::textChanged() {
    if (m_writer == Writer::Run) {
        // The run's text is its own: the marks of the user's pattern do not fit it.
        m_textBox->setExtraSelections({});
        return;
    }
    // Any text but a run's is stored for the first stamp, including previews the kind wrote.
    if (m_storesFirst && !m_showing)
        m_settings.WriteSetting(keys::StampText, m_textBox->toPlainText());
    keepOwnText();
    // The text of a new kind draws as the kind's change does, once.
    if (m_writer == Writer::User)
        Q_EMIT changed();
}

// The kind is stored by its item text, not its index, matching chooseEntry on restore.
void StampTextChoices::kindChanged(int index) {
    if (index < 0)
        return;
    if (m_storesFirst)
        m_settings.WriteSetting(keys::StampKind, m_kindBox->itemText(index));
    // refresh(true) brings back the saved own text when the new kind is one the user types, and a
    // fresh preview otherwise.
    refresh(true);
    markPatternProblem();
    Q_EMIT changed();
}

void StampTextChoices::keepOwnText() {
    const int kind = m_kindBox->currentIndex();
    // Only own kinds keep what is typed; generated previews are never kept as own text.
    if (isOwnTextKind(kind) && !m_showing) {
        if (!m_storesFirst)
            (kind == kPatternKind ? m_furtherOwnPattern : m_furtherOwnText) =
                m_textBox->toPlainText();
        else
            m_settings.WriteSetting(kind == kPatternKind ? keys::OwnPattern : keys::OwnText,
                                    m_textBox->toPlainText());
    }
    // Marks are redone even while showing, so a shown pattern's problem is underlined.
    markPatternProblem();
}

QString StampTextChoices::savedOwnText(int kind) const {
    if (!m_storesFirst)
        return kind == kPatternKind ? m_furtherOwnPattern : m_furtherOwnText;
    const QString saved =
        m_settings.ReadSetting(kind == kPatternKind ? keys::OwnPattern : keys::OwnText);
    // A stored empty text falls back to the kind's default, so an own kind never starts empty.
    return saved.isEmpty() ? defaultOwnText(kind) : saved;
}

void StampTextChoices::markPatternProblem() {
    QList<QTextEdit::ExtraSelection> marks;
    if (m_kindBox->currentIndex() == kPatternKind) {
        const ParsedPattern pattern = parseStampPattern(m_textBox->toPlainText());
        if (!pattern.ok()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(m_textBox->document());
            // The underline spans problemLength characters from problemAt: e.g. 5 and 3 mark
            // characters 5 to 7.
            mark.cursor.setPosition(int(pattern.problemAt));
            mark.cursor.setPosition(int(pattern.problemAt + pattern.problemLength),
                                    QTextCursor::KeepAnchor);
            mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            mark.format.setUnderlineColor(Qt::red);
            mark.format.setToolTip(pattern.problem);
            marks.append(mark);
        }
    }
    // Setting the list even when empty clears the marks of an earlier problem or kind.
    m_textBox->setExtraSelections(marks);
}

void StampTextChoices::helpClicked() {
    // Step 2 under this location identifies a failure to show the help.
    GuardedProcedure(m_reporter, errorLocation("Form1", "PushButton11_Click")).step(2, [this] {
        m_dialogs.showText(m_title, helpText(supportWebPage()));
    });
}

} // namespace orvelle
