#include "engine/BatchProgress.h"

#include <algorithm>
#include <vector>

namespace orvelle {

namespace {

// Before this share of the batch is encoded the pace says too little to tell the rest.
constexpr double kLeastHeadway = 0.01;
// How much less each file done counts than the one done after it.
constexpr double kOlderFileWeight = 0.85;

} // namespace

BatchProgress::BatchProgress(int files, int jobs)
    : m_files(std::max(0, files)), m_jobs(std::max(1, jobs)) {}

void BatchProgress::setLength(int index, double seconds) {
    if (valid(index))
        m_files[index].length = seconds > 0 ? seconds : 0;
}

void BatchProgress::started(int index, double at) {
    if (open(index)) {
        m_files[index].state = State::Working;
        m_files[index].startedAt = at;
    }
}

void BatchProgress::encoding(int index, double at) {
    if (open(index)) {
        m_files[index].state = State::Working;
        m_files[index].encodingAt = at;
        m_files[index].lastAt = at;
    }
}

void BatchProgress::setFraction(int index, double fraction, double at) {
    if (!open(index))
        return;
    File& file = m_files[index];
    file.state = State::Working;
    file.fraction = std::clamp(fraction, 0.0, 1.0);
    file.lastAt = at;
}

void BatchProgress::encoded(int index, double at) {
    if (valid(index)) {
        m_files[index].state = State::Encoded;
        m_files[index].fraction = 1;
        m_files[index].lastAt = at;
    }
}

void BatchProgress::dropped(int index) {
    if (open(index))
        m_files[index].state = State::Dropped;
}

double BatchProgress::meanLength() const {
    double sum = 0;
    int known = 0;
    for (const File& file : m_files)
        if (file.length > 0) {
            sum += file.length;
            ++known;
        }
    return known > 0 ? sum / known : 1.0;
}

double BatchProgress::fraction() const {
    double total = 0;
    double done = 0;
    const double mean = meanLength();
    for (const File& file : m_files) {
        const double weight = weightOf(file, mean);
        total += weight;
        done += isOpen(file.state) ? weight * file.fraction : weight;
    }
    return total > 0 ? std::clamp(done / total, 0.0, 1.0) : 0.0;
}

double BatchProgress::weightOf(const File& file, double mean) {
    return file.length > 0 ? file.length : mean;
}

std::optional<BatchProgress::Costs> BatchProgress::costsOfFilesDone(double mean) const {
    // A straight line through (length, time held) of the files done, by least squares; the
    // files done last count most, as the machine's load changes during a long run.
    std::vector<const File*> done;
    for (const File& file : m_files)
        if (file.state == State::Encoded && file.startedAt)
            done.push_back(&file);
    if (done.size() < 2)
        return std::nullopt;
    std::sort(done.begin(), done.end(),
              [](const File* a, const File* b) { return a->lastAt > b->lastAt; });
    double n = 0, sumLength = 0, sumTime = 0, sumLength2 = 0, sumLengthTime = 0;
    double weight = 1;
    for (const File* file : done) {
        const double length = weightOf(*file, mean);
        const double time = std::max(0.0, file->lastAt - *file->startedAt);
        n += weight;
        sumLength += weight * length;
        sumTime += weight * time;
        sumLength2 += weight * length * length;
        sumLengthTime += weight * length * time;
        weight *= kOlderFileWeight;
    }
    if (sumLength <= 0)
        return std::nullopt;
    const double spread = n * sumLength2 - sumLength * sumLength;
    Costs costs;
    if (spread > 1e-9 * n * sumLength2) {
        costs.perSecond = (n * sumLengthTime - sumLength * sumTime) / spread;
        costs.perFile = (sumTime - costs.perSecond * sumLength) / n;
    }
    // Files all of one length, or a line that makes no sense: all of it per second.
    if (costs.perSecond <= 0 || costs.perFile < 0)
        costs = {0, sumTime / sumLength};
    return costs;
}

std::optional<BatchProgress::Costs> BatchProgress::costsSoFar(double mean) const {
    double total = 0;
    double encodedLength = 0;
    double encodingSeconds = 0;
    double startingSeconds = 0;
    int starts = 0;
    for (const File& file : m_files) {
        total += weightOf(file, mean);
        if (file.state == State::Dropped || !file.encodingAt)
            continue;
        encodedLength += weightOf(file, mean) * file.fraction;
        encodingSeconds += std::max(0.0, file.lastAt - *file.encodingAt);
        if (file.startedAt) {
            startingSeconds += std::max(0.0, *file.encodingAt - *file.startedAt);
            ++starts;
        }
    }
    if (total <= 0 || encodingSeconds <= 0 || encodedLength < kLeastHeadway * total)
        return std::nullopt;
    return Costs{starts > 0 ? startingSeconds / starts : 0.0, encodingSeconds / encodedLength};
}

std::optional<double> BatchProgress::secondsLeft(double now) const {
    // Before a file has ended, what starting, encoding and finishing a file costs is a guess
    // that can be off twice over; a quarter of the work tells the pace as well.
    const bool oneEnded = std::any_of(m_files.cbegin(), m_files.cend(), [](const File& file) {
        return file.state == State::Encoded;
    });
    if (!oneEnded && fraction() < 0.25)
        return std::nullopt;
    const double mean = meanLength();
    std::optional<Costs> costs = costsOfFilesDone(mean);
    if (!costs)
        costs = costsSoFar(mean);
    if (!costs)
        return std::nullopt;

    // The files at work keep their places; each waiting file, in turn, takes the place that
    // comes free first.
    std::vector<double> busyUntil;
    for (const File& file : m_files) {
        if (file.state != State::Working)
            continue;
        const double whole = costs->perFile + costs->perSecond * weightOf(file, mean);
        const double held = now - file.startedAt.value_or(now);
        // Once the encoder tells how far it is, its own pace says what is left of it.
        busyUntil.push_back(
            file.fraction > 0
                ? std::max(0.0, costs->perSecond * weightOf(file, mean) * (1 - file.fraction) -
                                    (now - file.lastAt))
                : std::max(0.0, whole - held));
    }
    busyUntil.resize(std::max(busyUntil.size(), size_t(m_jobs)), 0.0);
    for (const File& file : m_files) {
        if (file.state != State::Waiting)
            continue;
        auto first = std::min_element(busyUntil.begin(), busyUntil.end());
        *first += costs->perFile + costs->perSecond * weightOf(file, mean);
    }
    return *std::max_element(busyUntil.begin(), busyUntil.end());
}

} // namespace orvelle
