/*
 * Counts holds and signals only when the count crosses zero.
 */
#include "ui/BusyState.h"

namespace orvelle {

void BusyState::hold(bool on) {
    const bool was = isBusy();
    m_holds += on ? 1 : -1;
    if (isBusy() != was)
        Q_EMIT changed(isBusy());
}

} // namespace orvelle
