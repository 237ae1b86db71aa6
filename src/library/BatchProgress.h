#pragma once

#include <QString>

namespace flickshelf {

// 100 * turn / count rounded to the nearest whole number, an exact half going to the even
// neighbour (1 of 8 gives 12, 3 of 8 gives 38). Computed exactly in integers, so a true half
// such as 23 of 40 (57.5) is never pushed off by floating-point error. 0 when count is not
// positive.
int RoundHalfEvenPercent(int turn, int count);

// The window's caption during a batch grab at `turn` (counted from 1) of `count` movies:
// "Flickshelf - Grabbing movie information... (3/8) 38%".
QString BatchCaption(int turn, int count);

}  // namespace flickshelf
