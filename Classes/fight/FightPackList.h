#pragma once
// The animation packs a battle has loaded, each with a count of its users.
// A pack is loaded when its count first rises and freed when a release
// takes it to 0, or when the whole list is freed (the playback leaves).
// Packs that operations load are never released one by one; lasting buff
// loops release theirs when they go, so a buff pack lives exactly as long as
// some card carries it.

#include <string>
#include <utility>
#include <vector>

class FightPackList {
public:
    // Loads the pack on its first use; one more user either way.
    void use(const std::string& pack);
    // One user fewer; the last frees the pack. Nothing for a pack not listed.
    void release(const std::string& pack);
    // Frees every listed pack and empties the list.
    void freeAll();

    // Users of a pack (0 when not listed).
    int count(const std::string& pack) const;
    std::size_t size() const { return m_packs.size(); }

private:
    std::vector<std::pair<std::string, int>> m_packs;
};
