#include "quillery/text/RoundHalfToEven.h"

#include <cmath>
#include <limits>

int RoundHalfToEven(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint follows the default rounding mode, which sends halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(rounded);
}

double RoundHalfToEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}
