#include "quillery/text/RoundHalfEven.h"

#include <cfenv>
#include <climits>
#include <cmath>

int RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    // nearbyint follows the rounding mode, which the program never changes
    // from its default of to-nearest, ties to even.
    return static_cast<int>(std::nearbyint(value));
}
