#pragma once
// The lists of the hub's screens on a table view fill from the bottom: with
// cells counted from the bottom, cell i shows record (cells - 1 - i), so the
// records read top to bottom in reply order, and a list with fewer records
// than its minimum keeps empty cells at the bottom.

class ListFill {
public:
    // max(records, minimum); never negative.
    static int cellCount(int records, int minimum);
    // The record cell idx shows, or -1 for an empty cell.
    static int recordFor(int idx, int cells, int records);
};
