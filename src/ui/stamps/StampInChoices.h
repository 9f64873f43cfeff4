#pragma once

#include "engine/StampOptions.h"

#include <QObject>

namespace orvelle {

class LookChoices;
class SavingChoices;
class StampTextChoices;
class StampsPanel;

// The choices' frames show and edit the stamp selected in the "Stamps" list: the first text
// stamp, stored in its own settings as ever, or a further one, kept by the list. A user who
// never adds a stamp sees only the first.
class StampInChoices : public QObject {
    Q_OBJECT
public:
    struct Parts {
        StampTextChoices& text;
        LookChoices& look;
        SavingChoices& time;
        StampsPanel& stamps;
    };

    explicit StampInChoices(Parts parts);

    // The first text stamp: as the frames show it, or as they showed it before another stamp
    // was selected.
    TextStamp firstStamp() const;
    // The frames show the first text stamp again, as a run's text in its box wants.
    void showFirst();

private:
    void showSelected();
    void show(const TextStamp& stamp, bool first);
    // A choice in the frames changed: the stamp shown takes it.
    void storeShown();
    TextStamp readShown() const;
    void enableTextChoices(bool enabled);

    Parts m_parts;
    bool m_showsFirst = true;
    bool m_showing = false;
    TextStamp m_first;
};

} // namespace orvelle
