/*
 * Runs a horizontal carousel and serves as its data source and delegate at once. Building it
 * creates the table, loads the cells through the callbacks below and then shifts the start
 * position.
 */
#include "legacy/TestMyTableViewLayer.h"

#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "ui/MyTabelViewEx.h"

namespace {
// Used both to create the carousel and to answer cellSizeForTable, so the two cannot disagree.
const engine::Size kCellSize(64, 200);
}

TestMyTableViewLayer::TestMyTableViewLayer() = default;

bool TestMyTableViewLayer::initCarousel() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_carousel = MyTabelViewEx::create(this, engine::Size(win.width, 250), kCellSize, kCellCount);
    if (!m_carousel) return false;
    m_carousel->setDirection(engine::ScrollViewDirection::Horizontal);
    m_carousel->setDelegate(this);
    m_carousel->setPosition(0, win.height / 2 - 80);
    addChild(m_carousel);
    m_carousel->reloadData();
    // Half of the 64 point cell width, set without animation after the cells are loaded and before
    // setScaleAndOpacity runs.
    m_carousel->setContentOffset(engine::Point(-32, 0), false);
    m_carousel->setScaleAndOpacity();
    return true;
}

engine::Size TestMyTableViewLayer::cellSizeForTable(engine::TableView*) { return kCellSize; }

int TestMyTableViewLayer::numberOfCellsInTableView(engine::TableView*) { return kCellCount; }

engine::TableViewCell* TestMyTableViewLayer::tableCellAtIndex(engine::TableView* table, int) {
    // Every cell holds the same picture, so a reused one goes back unchanged and the index is
    // ignored.
    if (engine::TableViewCell* reused = table ? table->dequeueCell() : nullptr) return reused;
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    if (engine::Sprite* picture = engine::Sprite::create("MainView/0004_0027.png")) {
        picture->setAnchorPoint(engine::Point(0.5f, 0));
        picture->setPosition(0, 0);
        cell->addChild(picture);
    }
    return cell;
}
