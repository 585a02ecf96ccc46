/*
 * Builds a page of picture rows and sends each press to its target by the button's id. init lays
 * the frame, title and backdrop, then hangs one strip per row on the backdrop, with a plain button
 * as background and a label button on top that takes the press. pressBtn either swaps this page
 * for another, sends a request, or opens a dialog over the page. buildFrame and placeTitle are
 * static and work on the caller's own pointers, so another page can use them without deriving from
 * this class.
 */
#include "login/SettingLayer.h"

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "login/ExchangeGiftLayer.h"
#include "login/SettingLayerPlus.h"
#include "service/ServiceMainLayer.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"

namespace {

struct RowImages {
    int id;
    const char* normal;
    const char* pressed;
};

// The order here is the order on screen, top to bottom, and the id is what pressBtn switches on.
const RowImages kRows[] = {
    {SettingLayer::kRowSound, "0030_0014.png", "0030_0007.png"},
    {SettingLayer::kRowService, "0030_0013.png", "0030_0006.png"},
    {SettingLayer::kRowNotice, "0030_0012.png", "0030_0005.png"},
    {SettingLayer::kRowGiftCode, "0030_0011.png", "0030_0004.png"},
};

} // namespace

// On return panel refers to the new frame, or is null if its picture could not be made; the result
// is the backdrop, a different node. Both are children of page, and the backdrop is added after
// the frame so that it is drawn over it.
engine::Node* SettingLayer::buildFrame(engine::Node* page, engine::RefPtr<engine::Node>& panel) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (panel) {
        page->removeChild(panel, true);
        panel = nullptr;
    }
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        frame->setScaleY(1.1f);
        frame->setPosition(win.width / 2, win.height / 2 + 20);
        page->addChild(frame);
        panel = frame;
    }
    engine::Sprite* backdrop = engine::Sprite::create("MainView/0030_0000.jpg");
    if (backdrop) {
        backdrop->setPosition(win.width / 2, win.height / 2 + 20);
        page->addChild(backdrop);
    }
    return backdrop;
}

// title is the caller's raw pointer to a child of page, so it is cleared along with the removal
// and never points at a removed node. A null node just takes the old title away.
void SettingLayer::placeTitle(engine::Node* page, engine::Node*& title, engine::Node* node,
                              const engine::Node* titlePlate) {
    if (title) {
        page->removeChild(title, true);
        title = nullptr;
    }
    if (!node) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The window centre serves when there is no title plate.
    engine::Point at(win.width / 2, win.height / 2);
    if (titlePlate) {
        const engine::Rect plate = titlePlate->boundingBox();
        at = engine::Point(titlePlate->getPositionX(), plate.getMidY());
    }
    // Lifts a centre-anchored node so that its lower edge is 3 above the chosen point: at y 900 a
    // node 40 high goes to 923 and reaches down to 903.
    at.y += node->boundingBox().size.height / 2 + 3;
    node->setPosition(at);
    page->addChild(node, 2);
    title = node;
}

SettingLayer::~SettingLayer() = default;

bool SettingLayer::init() {
    if (!GameBackLayer::init()) return false;
    GlobalData::Instance()->setguideStep(0);

    m_rowHolder = buildFrame(this, m_panel);
    addTopTitleInfo(engine::Sprite::createWithSpriteFrameName("0030_0017.png"));
    // Rows need the backdrop as parent and for their measures; without it the page still opens,
    // showing only its title.
    if (!m_rowHolder) return true;

    const bool giftCodes = jsonInt(GlobalData::Instance()->playerData, "giftCardOpen") == 1;
    // Both layouts end at the same height: the third of three rows lies 2 * 120 = 240 below the
    // first, and the fourth of four 3 * 80 = 240.
    const float spacing = giftCodes ? kGiftRowSpacing : kRowSpacing;
    const engine::Size holder = m_rowHolder->getContentSize();
    int index = 0;
    for (const RowImages& row : kRows) {
        // Skipped ahead of the index step; index counts the strips really placed, so a row left
        // out leaves no gap.
        if (row.id == kRowGiftCode && !giftCodes) continue;
        engine::Sprite* strip = engine::Sprite::create("MainView/0030_0015.png");
        if (!strip) continue;
        strip->setPosition(holder.width / 2, holder.height - 70 - static_cast<float>(index) * spacing);
        m_rowHolder->addChild(strip);
        ++index;
        const engine::Size s = strip->getContentSize();
        const engine::Point centre(s.width / 2, s.height / 2);

        // Only the background look: it gets neither id nor event. The label made below it in code
        // carries both.
        BaseButton* plain = BaseButton::create("0026_0009.png", "0026_0010.png", true);
        if (plain) {
            plain->setScaleX(1.4f);
            plain->setPosition(centre);
            strip->addChild(plain);
        }
        BaseButton* label = BaseButton::create(row.normal, row.pressed, true);
        if (!label) continue;
        label->setID(row.id);
        label->setPosition(centre);
        label->setTouchEvent(this, event_selector(SettingLayer::pressBtn));
        if (plain) {
            // The label's touch area covers the whole plain button.
            label->expansionTouchRectTo(plain->boundingBox());
        }
        strip->addChild(label);
    }
    return true;
}

void SettingLayer::addTopTitleInfo(engine::Node* node) { placeTitle(this, m_title, node, m_titleBar); }

// Senders that are not a BaseButton, and ids without a case, do nothing.
void SettingLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kRowSound:
        // The new page is created first, so if that fails the player stays here. Removing this
        // layer may destroy it, hence it comes last and no member is used afterwards.
        if (SettingLayerPlus* page = SettingLayerPlus::create()) {
            MainMenuLayer::addLayer(page, true);
            MainMenuLayer::removeLayer(this);
        }
        break;
    case kRowService:
        if (ServiceMainLayer* centre = ServiceMainLayer::create()) {
            MainMenuLayer::addLayer(centre, true);
            MainMenuLayer::removeLayer(this);
        }
        break;
    case kRowNotice:
        // The head bar opens the notice board on the reply.
        GameCommand::send(kNoticeBoardMsg);
        break;
    case kRowGiftCode:
        // Unlike the page changes above, the dialog becomes a child of this page, which stays
        // beneath it.
        if (ExchangeGiftLayer* dialog = ExchangeGiftLayer::create()) addChild(dialog, 10);
        break;
    default:
        break;
    }
}
