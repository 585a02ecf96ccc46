/*
 * Keeps the user counts in a small vector searched from the front, and calls AnimatePacker only
 * when an entry is added or removed, so two uses need two releases before the pack is freed.
 */
#include "fight/FightPackList.h"

#include <algorithm>

#include "base/AnimatePacker.h"

namespace {
template <class List>
auto findPack(List& packs, const std::string& pack) {
    return std::find_if(packs.begin(), packs.end(), [&](const auto& e) { return e.first == pack; });
}
} // namespace

void FightPackList::use(const std::string& pack) {
    auto it = findPack(m_packs, pack);
    if (it != m_packs.end()) {
        ++it->second;
        return;
    }
    m_packs.emplace_back(pack, 1);
    AnimatePacker::getInstance()->loadAnimations(pack);
}

void FightPackList::release(const std::string& pack) {
    auto it = findPack(m_packs, pack);
    if (it == m_packs.end()) return;
    if (--it->second > 0) return;
    m_packs.erase(it);
    AnimatePacker::getInstance()->freeAnimations(pack);
}

void FightPackList::freeAll() {
    std::vector<std::pair<std::string, int>> packs;
    // The list is emptied before the packer is called, so a pack is freed once whatever its count,
    // and a later release finds no entry.
    packs.swap(m_packs);
    for (const auto& p : packs) AnimatePacker::getInstance()->freeAnimations(p.first);
}

int FightPackList::count(const std::string& pack) const {
    auto it = findPack(m_packs, pack);
    return it == m_packs.end() ? 0 : it->second;
}
