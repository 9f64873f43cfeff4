#include "engine/AutomaticJobs.h"

#include <algorithm>

namespace orvelle {

namespace {

constexpr int kMostAtOnce = 8;
constexpr int kMostLargeAtOnce = 2;
// From this average size on a source counts as large: hours of high-definition video.
constexpr qint64 kLargeSourceBytes = qint64(4) << 30;

} // namespace

int automaticJobs(int cores, int files, qint64 averageSourceBytes) {
    if (cores < 2 || files < 2)
        return 1;
    const int jobs = std::min({cores, files, kMostAtOnce});
    return averageSourceBytes >= kLargeSourceBytes ? std::min(jobs, kMostLargeAtOnce) : jobs;
}

} // namespace orvelle
