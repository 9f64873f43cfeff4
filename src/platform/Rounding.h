#pragma once

#include <cmath>

namespace orvelle {

// Nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
inline long long roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    long long result = static_cast<long long>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0))
        ++result;
    return result;
}

} // namespace orvelle
