#include "engine/BatchProgress.h"

#include <algorithm>
#include <vector>

namespace orvelle {

namespace {

// Before this share of the batch is encoded the pace says too little to tell the rest.
constexpr double kLeastHeadway = 0.01;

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
        const double weight = file.length > 0 ? file.length : mean;
        total += weight;
        const bool open = file.state == State::Waiting || file.state == State::Working;
        done += open ? weight * file.fraction : weight;
    }
    return total > 0 ? std::clamp(done / total, 0.0, 1.0) : 0.0;
}

std::optional<double> BatchProgress::secondsLeft(double now) const {
    const double mean = meanLength();
    const auto weightOf = [mean](const File& file) { return file.length > 0 ? file.length : mean; };
    double total = 0;
    double encodedLength = 0;
    double encodingSeconds = 0;
    double startingSeconds = 0;
    int starts = 0;
    for (const File& file : m_files) {
        total += weightOf(file);
        if (file.state == State::Dropped || !file.encodingAt)
            continue;
        encodedLength += weightOf(file) * file.fraction;
        encodingSeconds += std::max(0.0, file.lastAt - *file.encodingAt);
        if (file.startedAt) {
            startingSeconds += std::max(0.0, *file.encodingAt - *file.startedAt);
            ++starts;
        }
    }
    if (total <= 0 || encodingSeconds <= 0 || encodedLength < kLeastHeadway * total)
        return std::nullopt;
    const double pace = encodedLength / encodingSeconds;
    const double starting = starts > 0 ? startingSeconds / starts : 0.0;

    // The files at work keep their places; each waiting file, in turn, takes the place that
    // comes free first.
    std::vector<double> busyUntil;
    for (const File& file : m_files) {
        if (file.state != State::Working)
            continue;
        double left = weightOf(file) * (1 - file.fraction) / pace;
        if (!file.encodingAt)
            left += std::max(0.0, starting - (now - file.startedAt.value_or(now)));
        else
            left = std::max(0.0, left - (now - file.lastAt));
        busyUntil.push_back(left);
    }
    busyUntil.resize(std::max(busyUntil.size(), size_t(m_jobs)), 0.0);
    for (const File& file : m_files) {
        if (file.state != State::Waiting)
            continue;
        auto first = std::min_element(busyUntil.begin(), busyUntil.end());
        *first += starting + weightOf(file) / pace;
    }
    return *std::max_element(busyUntil.begin(), busyUntil.end());
}

} // namespace orvelle
