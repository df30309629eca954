// Decimal values (pixel sums, mouse positions, averages, box numbers) become
// whole numbers by the nearest one, a half going to the even neighbour.
#pragma once

int RoundHalfEven(double value);
