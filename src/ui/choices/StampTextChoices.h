#pragma once

#include "engine/StampOptions.h"

#include <QObject>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace orvelle {

class Dialogs;
class ErrorReporter;
class GuardedProcedure;
class SettingsStore;

// The stamp's text and kind, with Help. The text box is the user's input and, during a run,
// shows the run's text for each file; what the run writes there is no choice of the user's,
// so it is neither stored, nor kept as the user's own text, nor drawn by the preview.
class StampTextChoices : public QObject {
    Q_OBJECT
public:
    struct Sources {
        // The file whose text the box previews for kinds that follow the file; nothing for none.
        std::function<std::optional<QString>()> subject;
        std::function<bool()> showMilliseconds;
        // The correction of the clock that the shown stamp's running clock counts from.
        std::function<qint64()> clockCorrectionSeconds;
    };

    StampTextChoices(SettingsStore& settings, Dialogs& dialogs, ErrorReporter& reporter,
                     const QString& title, Sources sources);

    QGroupBox* textFrame() const { return m_textFrame; }
    QGroupBox* kindFrame() const { return m_kindFrame; }
    QPlainTextEdit* textBox() const { return m_textBox; }
    QList<QWidget*> tabOrder() const;

    void restore(GuardedProcedure& load);
    void readInto(TextStamp& stamp) const;
    // Shows `stamp`'s kind and text. The first text stamp's changes are stored in its settings;
    // another's are only announced, for the list that keeps it. Showing stores nothing.
    void showStamp(const TextStamp& stamp, bool first);
    // A picture stamp has no text or kind: both are shown, greyed.
    void setTextEnabled(bool enabled);
    // Writes the text of the chosen kind into the box; `resetOwnText` brings back the user's
    // own text or pattern of that kind.
    void refresh(bool resetOwnText);
    // A running clock's first frame follows the milliseconds and the clock correction.
    void refreshRunningClock();
    // A text made for each file follows the video the preview draws on.
    void followSubject();
    // What a run shows: the text of the file it starts, and at its end the text from before.
    void showRunText(const QString& text);
    void helpClicked();

Q_SIGNALS:
    // A choice that the stamp shows changed.
    void changed();

private:
    // Who wrote the box's text, which decides what follows from it.
    enum class Writer { User, Kind, Run };

    void write(const QString& text, Writer writer);
    void textChanged();
    void kindChanged(int index);
    // Kind 0's text and the pattern are the user's own: kept while another kind is chosen.
    void keepOwnText();
    QString savedOwnText(int kind) const;
    // A pattern that cannot be drawn shows where, in the box.
    void markPatternProblem();

    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    ErrorReporter& m_reporter;
    const QString& m_title;
    Sources m_sources;
    Writer m_writer = Writer::User;
    bool m_storesFirst = true;
    bool m_showing = false;
    // A further stamp's own text and pattern, kept while another kind is chosen for it.
    QString m_furtherOwnText;
    QString m_furtherOwnPattern;
    QPlainTextEdit* m_textBox = nullptr;
    // The video whose text the box was last made to follow.
    std::optional<QString> m_shownSubject;
    QGroupBox* m_textFrame = nullptr;
    QComboBox* m_kindBox = nullptr;
    QPushButton* m_helpButton = nullptr;
    QGroupBox* m_kindFrame = nullptr;
};

} // namespace orvelle
