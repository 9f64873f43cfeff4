/*
 * Processes pending events at most once per interval; quicker calls return immediately.
 */
#include "filelist/EventPump.h"

#include <QCoreApplication>

namespace orvelle {

void EventPump::operator()() {
    if (m_sinceLast.elapsed() < m_intervalMs)
        return;
    QCoreApplication::processEvents();
    m_sinceLast.restart();
}

} // namespace orvelle
