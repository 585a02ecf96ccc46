/*
 * Walks the pairs once and copies the entries marked visible into new arrays, closing the gaps.
 */
#include "ui/TabFilter.h"

TabFilter::Result TabFilter::apply(int count, const engine::Array* pairs, const engine::Array* normals,
                                   const engine::Array* secondary, const engine::Array* labels) {
    Result r;
    r.normals = engine::Array::create();
    r.secondary = engine::Array::create();
    r.labels = labels ? engine::Array::create() : nullptr;
    r.ids = engine::Array::create();
    for (int i = 0; i < count; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        auto* pair = pairs ? pairs->objectAt<engine::Array>(idx) : nullptr;
        auto* id = pair ? pair->objectAt<engine::String>(0) : nullptr;
        auto* visible = pair ? pair->objectAt<engine::String>(1) : nullptr;
        // Pairs [7, "1"], [8, "0"], [9, "1"] leave the ids 7 and 9 and a count of 2.
        if (!id || !visible || visible->getString() != "1") continue;
        r.ids->addObject(id);
        // A missing object adds nothing, so the lists share indices with ids only if every kept
        // entry has its objects.
        if (normals && normals->objectAtIndex(idx)) r.normals->addObject(normals->objectAtIndex(idx));
        if (secondary && secondary->objectAtIndex(idx)) r.secondary->addObject(secondary->objectAtIndex(idx));
        if (labels && labels->objectAtIndex(idx)) r.labels->addObject(labels->objectAtIndex(idx));
        ++r.count;
    }
    return r;
}
