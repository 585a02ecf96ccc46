#pragma once
// Tests of the assault arena: the hub with the devserver's fixture answers,
// the arena opened through bottom entry 2, and helpers that find its tabs,
// rows and cells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainMenuLayer.h"
#include "engine/director/Director.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "team/AssaultLayer.h"
#include "team/AssaultMainLayer.h"
#include "ui/BaseButton.h"

namespace arenatest {

class ArenaTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }

    // Bottom entry 2, then every first answer in.
    AssaultMainLayer* openArena() {
        EXPECT_TRUE(tap(hub()->getEntry(MainMenuLayer::kArena)));
        settle();
        return arena();
    }
    // Ticks until nothing is locked or queued.
    void settle() {
        EXPECT_TRUE(tickUntil([this] { return link()->getLockedId() == -1 && link()->getSendQueueLength() == 0; }));
        tick(2);
    }
    AssaultMainLayer* arena() { return testsupport::findFirstOf<AssaultMainLayer>(harness().scene()); }
    template <class T>
    T* inArena() {
        AssaultMainLayer* a = arena();
        return a ? testsupport::findFirstOf<T>(a->getContent()) : nullptr;
    }
    // A tab button pressed, then its first answer in.
    void showTab(int id) {
        ASSERT_NE(arena(), nullptr);
        ASSERT_TRUE(tap(arena()->getTabButton(id)));
        settle();
    }
    // The node of type T in a built cell of the table, or null.
    template <class T>
    static T* inCell(engine::TableView* table, int idx) {
        engine::TableViewCell* cell = table ? table->cellAtIndex(idx) : nullptr;
        return cell ? testsupport::findFirstOf<T>(cell) : nullptr;
    }
    std::vector<std::string> argsOf(long long id) {
        auto c = waitForCommand(id);
        EXPECT_TRUE(c.has_value()) << id;
        return c ? c->args : std::vector<std::string>{};
    }
    float w() const { return engine::Director::getInstance()->getWinSize().width; }
    float h() const { return engine::Director::getInstance()->getWinSize().height; }
};

} // namespace arenatest
