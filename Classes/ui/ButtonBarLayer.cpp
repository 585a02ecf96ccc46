/*
 * Holds the images, labels and callback data of a horizontal row of cells and feeds them to a
 * table view. initButtonBar stores everything first, then creates the table, which asks this layer
 * for the cell count and size. The index lookups read the same arrays, so they need a completed
 * initButtonBar.
 */
#include "ui/ButtonBarLayer.h"

#include "engine/base/Values.h"
#include "engine/views/TableView.h"
#include "ui/TabFilter.h"

namespace {
engine::Array* copyOf(const engine::Array* a) {
    engine::Array* c = engine::Array::create();
    if (a) {
        for (engine::Ref* o : *a) c->addObject(o);
    }
    return c;
}

const char* nameAt(const engine::Array* a, int idx) {
    // A null array or a missing string gives null. The returned text belongs to the string in the
    // array.
    auto* s = a ? a->objectAt<engine::String>(static_cast<std::size_t>(idx)) : nullptr;
    return s ? s->getCString() : nullptr;
}
} // namespace

ButtonBarLayer::~ButtonBarLayer() = default;

bool ButtonBarLayer::initButtonBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth,
                                   int count, engine::Array* normals, engine::Array* secondary, engine::Array* labels,
                                   bool frameFlag, engine::Ref* target, engine::SEL_EventHandler selector,
                                   const engine::Rect& clipRect, engine::Array* pairs, bool touchEnabled) {
    if (!engine::Layer::init()) return false;
    m_position = position;
    m_viewSize = viewSize;
    m_cellWidth = cellWidth;
    m_frameFlag = frameFlag;
    m_target = target;
    m_selector = selector;
    m_clipRect = clipRect;
    if (pairs) {
        TabFilter::Result kept = TabFilter::apply(count, pairs, normals, secondary, labels);
        m_normals = kept.normals;
        m_secondary = kept.secondary;
        m_labels = kept.labels;
        m_pairs = kept.ids;
        m_cellCount = kept.count;
    } else {
        m_normals = copyOf(normals);
        m_secondary = copyOf(secondary);
        m_labels = labels;
        // A negative count becomes 0. The count is not cut to the number of images: with 5 cells
        // and 3 normal images, hasEntry is false for cells 3 and 4.
        m_cellCount = count < 0 ? 0 : count;
    }

    engine::TableView* table = engine::TableView::create(this, viewSize);
    if (!table) return false;
    m_tableView = table;
    table->setDirection(engine::ScrollViewDirection::Horizontal);
    table->setDelegate(this);
    table->setTouchEnabled(touchEnabled);
    // Turns the centre x into a left edge: x 320 with a view 600 wide puts the table at 20.
    table->setPosition(position.x - viewSize.width / 2, position.y);
    addChild(table);
    // Must come after the fields above are set, since loading uses this layer as data source.
    table->reloadData();
    return true;
}

bool ButtonBarLayer::hasEntry(int idx) const { return idx >= 0 && static_cast<std::size_t>(idx) < m_normals->count(); }

const char* ButtonBarLayer::normalAt(int idx) const { return nameAt(m_normals, idx); }

const char* ButtonBarLayer::secondaryAt(int idx) const { return nameAt(m_secondary, idx); }

int ButtonBarLayer::idForIndex(int idx) const {
    // Filtering closes gaps, so index and id can differ: with kept ids 0 and 3, cell 1 reports 3.
    if (m_pairs) {
        auto* id = m_pairs->objectAt<engine::String>(static_cast<std::size_t>(idx));
        return id ? id->intValue() : idx;
    }
    return idx;
}

engine::Size ButtonBarLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_cellWidth, m_viewSize.height); }

int ButtonBarLayer::numberOfCellsInTableView(engine::TableView*) { return m_cellCount; }
