/*
 * Shows the list's counts on the left and its latest notice on the right. Each change of the list
 * restarts a single-shot timer, so a burst of changes is counted once. Most changes also clear the
 * notice. Skipped duplicates add up while batches come within kBurstMs of each other, and the
 * total starts again from zero when the burst timer runs out.
 */
#include "ui/ListStatusLine.h"

#include "filelist/StatusText.h"
#include "filelist/VideoList.h"

#include "ui/ElidedLabel.h"

#include <QHBoxLayout>

namespace orvelle {

namespace {

// Batches of one folder scan or drop come this close together; a later filling counts anew.
constexpr int kBurstMs = 2000;

const QString kNoticeTip =
    QStringLiteral("What the list last had to say: a list taken up from the last run, files "
                   "not added twice");

} // namespace

ListStatusLine::ListStatusLine(VideoList& list, QWidget* parent)
    : QWidget(parent), m_list(list), m_counts(new ElidedLabel), m_notice(new ElidedLabel) {
    m_counts->setObjectName(QStringLiteral("ListCounts"));
    m_counts->setAccessibleName(QStringLiteral("Files in the list"));
    m_counts->setToolTip(QStringLiteral(
        "How many files the list holds, and how many of them are stamped and failed"));
    m_notice->setObjectName(QStringLiteral("StatusLine"));
    m_notice->setAccessibleName(QStringLiteral("Status"));
    m_notice->setToolTip(kNoticeTip);
    m_notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_counts);
    layout->addWidget(m_notice, 1);

    m_recount.setSingleShot(true);
    // With a zero interval the timer fires once pending events are handled. Restarting it while it
    // runs leaves one timeout, so a burst of signals gives one count.
    m_recount.setInterval(0);
    connect(&m_recount, &QTimer::timeout, this, &ListStatusLine::showCounts);
    // A notice is about the list as it was: any change ends it but the rows of the filling
    // that gave it.
    const auto recount = [this] {
        m_recount.start();
        say({});
    };
    connect(&m_list, &VideoList::rowsInserted, this, [this] {
        m_recount.start();
        // Rows inserted while the skip burst runs belong to the filling that gave the notice, so
        // the notice stays.
        if (!m_skippedBurst.isActive())
            say({});
    });
    connect(&m_list, &VideoList::rowsRemoved, this, recount);
    connect(&m_list, &VideoList::modelReset, this, recount);
    connect(&m_list, &VideoList::dataChanged, this,
            [recount](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // Changes that touch only progress leave both the counts and the notice as they
                // are.
                if (!VideoList::onlyProgress(roles))
                    recount();
            });
    connect(&m_list, &VideoList::duplicatesSkipped, this, &ListStatusLine::duplicatesSkipped);
    m_skippedBurst.setSingleShot(true);
    m_skippedBurst.setInterval(kBurstMs);
    connect(&m_skippedBurst, &QTimer::timeout, this, [this] { m_skipped = 0; });
    // Counted once now, since the list may already hold rows before any signal comes.
    showCounts();
}

void ListStatusLine::say(const QString& text) {
    m_notice->setText(text);
}

void ListStatusLine::showCounts() {
    // Renamed files count as stamped.
    const int stamped =
        m_list.countWith(FileStatus::Stamped) + m_list.countWith(FileStatus::Renamed);
    m_counts->setText(
        listCountsText(m_list.count(), stamped, m_list.countWith(FileStatus::Failed)));
}

// Example: batches skipping 3 and then 2 files within 2 s show 5. After 2 s with no skip, the next
// report counts from 0.
void ListStatusLine::duplicatesSkipped(int skipped) {
    m_skipped += skipped;
    // Restarting lengthens the burst, so each batch that comes in time adds to the same total.
    m_skippedBurst.start();
    say(duplicatesSkippedText(m_skipped));
}

} // namespace orvelle
