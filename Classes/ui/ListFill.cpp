/*
 * Maps table cells to records: 2 records in 5 cells put record 0 in cell 4, record 1 in cell 3 and
 * nothing (-1) in cells 0 to 2.
 */
#include "ui/ListFill.h"

#include <algorithm>

int ListFill::cellCount(int records, int minimum) { return std::max({records, minimum, 0}); }

int ListFill::recordFor(int idx, int cells, int records) {
    if (idx < 0 || idx >= cells || idx < cells - records) return -1;
    return cells - 1 - idx;
}
