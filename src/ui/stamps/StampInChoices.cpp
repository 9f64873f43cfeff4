/*
 * Keeps the text, look and time frames in step with the stamp selected in StampsPanel. A selection
 * change loads that stamp into the frames, and each change signal from a frame writes the frames
 * back to that stamp. The first text stamp is not in the panel's m_stamps, so its values live in
 * the frames while it is shown and in m_first while another stamp is. m_showing marks loading, so
 * the change signals the frames fire while being filled are not taken as edits.
 */
#include "ui/stamps/StampInChoices.h"

#include "ui/choices/LookChoices.h"
#include "ui/choices/SavingChoices.h"
#include "ui/choices/StampTextChoices.h"
#include "ui/stamps/StampsPanel.h"

#include <QGroupBox>
#include <QScopedValueRollback>

namespace orvelle {

StampInChoices::StampInChoices(Parts parts) : m_parts(parts) {
    connect(&m_parts.stamps, &StampsPanel::selectionChanged, this, &StampInChoices::showSelected);
    connect(&m_parts.text, &StampTextChoices::changed, this, &StampInChoices::storeShown);
    connect(&m_parts.look, &LookChoices::changed, this, &StampInChoices::storeShown);
    connect(&m_parts.time, &SavingChoices::changed, this, &StampInChoices::storeShown);
}

TextStamp StampInChoices::firstStamp() const {
    return m_showsFirst ? readShown() : m_first;
}

void StampInChoices::showFirst() {
    m_parts.stamps.select(0);
}

// Leaving the first stamp saves the frames into m_first before they are overwritten. Coming back
// refills the frames from m_first, and only when another stamp was shown.
void StampInChoices::showSelected() {
    const std::optional<FurtherStamp> selected = m_parts.stamps.selectedStamp();
    if (!selected) {
        enableTextChoices(true);
        if (!m_showsFirst)
            show(m_first, true);
        m_showsFirst = true;
        return;
    }
    if (m_showsFirst)
        m_first = readShown();
    m_showsFirst = false;
    const bool picture = selected->kind == FurtherStamp::Picture;
    // A picture has only a place among these choices; the others show the first stamp's,
    // greyed.
    TextStamp shown = picture ? m_first : selected->text;
    if (picture)
        shown.Position = selected->picture.Position;
    show(shown, false);
    enableTextChoices(!picture);
}

void StampInChoices::show(const TextStamp& stamp, bool first) {
    const QScopedValueRollback<bool> showing(m_showing, true);
    // The time's options first: the text box's running clock shows with them.
    m_parts.time.showStamp(stamp, first);
    m_parts.look.showStamp(stamp, first);
    m_parts.text.showStamp(stamp, first);
}

// For the first stamp, only the list row's text is refreshed, because the frames themselves hold
// its values.
void StampInChoices::storeShown() {
    if (m_showing)
        return;
    if (m_showsFirst)
        m_parts.stamps.firstChanged();
    else
        m_parts.stamps.storeShown(readShown());
}

TextStamp StampInChoices::readShown() const {
    TextStamp stamp;
    m_parts.text.readInto(stamp);
    m_parts.look.readInto(stamp);
    m_parts.time.readTimeInto(stamp);
    return stamp;
}

void StampInChoices::enableTextChoices(bool enabled) {
    m_parts.text.setTextEnabled(enabled);
    m_parts.look.setTextLookEnabled(enabled);
    m_parts.time.timeFrame()->setEnabled(enabled);
}

} // namespace orvelle
