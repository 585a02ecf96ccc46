/*
 * Lays out the gifts of a reply that has already arrived as a vertical scrolling list. Rows are
 * stacked from the bottom up, because y grows upwards, and the running height then sets the
 * content size and the starting offset. The layer sends no request and builds its rows once,
 * during creation.
 */
#include "legacy/VipGiftLayer.h"

#include <algorithm>

#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "legacy/GeneralStoreItem.h"
#include "socket/InputMessage.h"
#include "ui/ScrollTouch.h"

VipGiftLayer* VipGiftLayer::create(InputMessage* reply) {
    auto* layer = new VipGiftLayer();
    if (!layer->initWithReply(reply)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool VipGiftLayer::initWithReply(InputMessage* reply) {
    // A null reply makes creation fail, while a reply without gifts still gives a valid, empty
    // list.
    if (!engine::Layer::init() || !reply) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Layer* container = engine::Layer::create();
    m_scrollView = engine::ScrollView::create(engine::Size(kViewWidth, kViewHeight), container);
    if (!container || !m_scrollView) return false;
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    m_scrollView->setPosition(win.width / 2 - 160, win.height / 2 - 146.5f);
    addChild(m_scrollView);
    ScrollTouch::registerInside(m_scrollView, TouchPriority::kScreen);

    const int n = static_cast<int>(jsonArray(reply->value, {"m", "goods"}).size());
    float height = 0;
    // Row numbers are 1-based and run from n down to 1, so gift 1 is placed last and highest. With
    // three rows of height 60, the centres lie at 30, 100 and 170.
    for (int i = n, k = 0; i >= 1; --i, ++k) {
        GeneralStoreItem* row = GeneralStoreItem::create(i, reply, GeneralStoreItem::kGiftKind);
        // A row that cannot be made takes no space, as height grows only for rows that were added.
        if (!row) continue;
        const float rowHeight = row->getContentSize().height;
        row->setPosition(win.width / 2, height + rowHeight / 2);
        container->addChild(row);
        height += rowHeight + kRowGap;
    }
    // No rows: an empty list, not one of negative height.
    height = std::max(0.0f, height - kRowGap);
    m_scrollView->setContentSize(engine::Size(kViewWidth, height));
    // Aligns the top of the list with the top of the view. A height of 425 gives -200, while a
    // height of 200 gives +25, so a short list hangs from the upper edge.
    m_scrollView->setContentOffset(engine::Point(0, -(height - kViewHeight)));
    return true;
}

float VipGiftLayer::getScrollViewOffsetY() const { return m_scrollView ? m_scrollView->getContentOffset().y : 0; }
