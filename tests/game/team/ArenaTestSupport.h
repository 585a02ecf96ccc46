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
#include "game/team/TeamScreenTest.h"
#include "support/NodeQuery.h"
#include "team/AssaultLayer.h"
#include "team/AssaultMainLayer.h"
#include "ui/BaseButton.h"

namespace arenatest {

class ArenaTest : public teamtest::TeamScreenTest {
protected:
    // Bottom entry 2, then every first answer in.
    AssaultMainLayer* openArena() {
        EXPECT_TRUE(tap(hub()->getEntry(MainMenuLayer::kArena)));
        settle();
        return arena();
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
    float w() const { return engine::Director::getInstance()->getWinSize().width; }
    float h() const { return engine::Director::getInstance()->getWinSize().height; }
};

} // namespace arenatest
