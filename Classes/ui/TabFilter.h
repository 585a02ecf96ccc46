#pragma once
// The filter of the tab and button bars: pairs [id text, visible text], one
// per entry. An entry is kept, in order, with its images, its label and its
// pair's id when both texts are there and the visible text is "1"; any
// other entry is dropped and the rest close up.

#include "engine/base/Values.h"

class TabFilter {
public:
    struct Result {
        engine::Array* normals = nullptr;    // autoreleased
        engine::Array* secondary = nullptr;  // autoreleased
        engine::Array* labels = nullptr;     // autoreleased; null when no labels were given
        engine::Array* ids = nullptr;        // autoreleased; the kept pairs' id texts
        int count = 0;                       // kept entries
    };

    // count: the number of pairs to look at.
    static Result apply(int count, const engine::Array* pairs, const engine::Array* normals,
                        const engine::Array* secondary, const engine::Array* labels);
};
