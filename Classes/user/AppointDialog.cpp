/*
 * Runs a two-step choice inside one dialog, driven by server answers. Opening it requests the
 * generals; that answer builds the list in m_content, and a tapped row stores a general and
 * enables OK. OK requests the comparison, whose answer empties m_content and builds the second
 * step there, where confirming sends the appointment and cancelling closes the dialog. The routes
 * connect each answer to its handler between onEnter and onExit. m_list and m_okButton point into
 * m_content, so they are cleared whenever its children are removed.
 */
#include "user/AppointDialog.h"

#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/TableViewCell.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"
#include "user/ExtClickTabelView.h"
#include "user/LittleSelectBar.h"

using engine::Point;

namespace {

const engine::Color3B kGold(255, 222, 0);

// Colours a value by its change: 12 after 10 is green, 8 after 10 is red, and an equal value is
// white.
engine::Color3B compared(int after, int before) {
    if (after > before) return engine::Color3B(0, 255, 0);
    if (after < before) return engine::Color3B(255, 0, 0);
    return engine::colors::white;
}

} // namespace

AppointDialog* AppointDialog::create(engine::Ref* opener, int officerId) {
    auto* dialog = new AppointDialog();
    if (!dialog->initWithOfficer(opener, officerId)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool AppointDialog::initWithOfficer(engine::Ref* opener, int officerId) {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    if (m_frame) {
        const engine::Size s = m_frame->getContentSize();
        m_frame->setContentSize(engine::Size(s.width, s.height + 40));
    }
    // The frame has just grown by 40, so the close button is placed again in its upper right
    // corner.
    if (m_closeBtn) {
        const engine::Size c = m_closeBtn->getContentSize();
        m_closeBtn->setPosition(w.width / 2 + frameWidth() / 2 - c.width / 2 - 1,
                                frameY() + frameHeight() / 2 - c.height / 2 - 5);
    }
    m_officerId = officerId;
    m_opener = opener;
    // Must be set before the first answer arrives, as both the list and the width of its rows are
    // taken from it.
    m_listSize = engine::Size(w.width, 120);
    // Both steps are built in this layer, so changing step empties it and leaves the frame and the
    // close button alone.
    m_content = engine::Layer::create();
    addChild(m_content);
    GameCommand::send(kGeneralsMsg, {std::to_string(officerId)});
    return true;
}

// One static table serves both onEnter and onExit, so the handlers that are removed are exactly
// those that were added.
const MessageRoutes& AppointDialog::routes() {
    static const MessageRoutes r{{{kGeneralsMsg, msg_selector(AppointDialog::enterFirstLayer)},
                                  {kCompareMsg, msg_selector(AppointDialog::enterSecondLayer)},
                                  {kAppointMsg, msg_selector(AppointDialog::sureAppoint)}}};
    return r;
}

void AppointDialog::onEnter() {
    routes().enter(this);
    BaseDialogLayer::onEnter();
}

void AppointDialog::onExit() {
    routes().leave(this);
    BaseDialogLayer::onExit();
}

// Gives the centre height for an item whose top edge is to lie gap below the close button. With
// the button at 250 and 40 high, an item 20 high with a gap of 2 gets 218: its top is at 228, the
// button's bottom at 230. Without a button the frame's top edge is used.
float AppointDialog::belowClose(float height, float gap) const {
    const float closeY = m_closeBtn ? m_closeBtn->getPositionY() : frameY() + frameHeight() / 2;
    const float closeH = m_closeBtn ? m_closeBtn->getContentSize().height : 0;
    return closeY - closeH / 2 - height / 2 - gap;
}

// Callers pass an empty point and place the button afterwards, because its place depends on its
// own size. The result can be null.
BaseButton* AppointDialog::stepButton(const char* caption, const Point& at, engine::SEL_EventHandler handler) {
    BaseButton* b = ScreenParts::button(m_content, "0008_0060.png", "0008_0061.png", at, this, handler, 0,
                                        ScreenParts::tr(caption), 16);
    if (b) b->setTouchPriority(TouchPriority::kDialog);
    return b;
}

void AppointDialog::enterFirstLayer(InputMessage* message) {
    if (!m_content->getChildren().empty()) {
        m_content->removeAllChildrenWithCleanup(true);
        // The list went with the other children; without this reLoadTableView would call into a
        // destroyed object.
        m_list = nullptr;
        m_okButton = nullptr;
    }
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    const float fw = frameWidth();
    engine::LabelTTF* general = ScreenParts::label(m_content, ScreenParts::tr("武将"), 13, Point(w.width / 2 - fw / 2 + 60, 0));
    engine::LabelTTF* merit = ScreenParts::label(m_content, ScreenParts::tr("当前战功"), 13, Point(w.width / 2 + 20, 0));
    engine::LabelTTF* post = ScreenParts::label(m_content, ScreenParts::tr("当前官职"), 13, Point(0, 0));
    for (engine::LabelTTF* l : {general, merit, post}) {
        // The height can be set only now, since it depends on the size of the finished label.
        if (l) l->setPositionY(belowClose(l->getContentSize().height, 2));
    }
    if (post) {
        const float mw = merit ? merit->getContentSize().width : 0;
        // Half of each width plus 15 leaves a gap of 15 between the two captions. With both 52
        // wide, the offset from the middle of the screen is 20 + 26 + 26 + 15 = 87.
        post->setPositionX(w.width / 2 + 20 + mw / 2 + post->getContentSize().width / 2 + 15);
    }
    m_okButton = stepButton("确定", Point(), event_selector(AppointDialog::pressOk));
    if (m_okButton) {
        // Stays off until a row is tapped, so that OK is not pressed while no general has been
        // chosen.
        m_okButton->setIsTouch(false);
        m_okButton->setPosition(w.width / 2, w.height / 2 - frameHeight() / 2 + m_okButton->getContentSize().height / 2 + 10);
    }
    reLoadTableView(message);
}

void AppointDialog::reLoadTableView(InputMessage* message) {
    if (m_list) {
        m_list->removeFromParentAndCleanup(true);
        m_list = nullptr;
    }
    // The list is copied into a member because cells are built from it later, when the table asks
    // for them. It and the count must be in place before the table is created and reloaded, as the
    // table gets its rows from this dialog.
    m_generals = message ? jsonArray(message->value, {"m", "generals"}) : Json::Value(Json::arrayValue);
    m_generalCount = static_cast<int>(m_generals.size());
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    m_list = ExtClickTabelView::create(this, m_listSize);
    if (!m_list) return;
    m_list->setDirection(engine::ScrollViewDirection::Vertical);
    m_list->setDelegate(this);
    m_list->setPosition(w.width / 2 - frameWidth() / 2 + 17, w.height / 2 - 70);
    // Before the dialog's own claim, and swallowing, so taps pick rows.
    m_list->setTouchMode(engine::TouchMode::OneByOne);
    m_list->setTouchPriority(TouchPriority::kDialog);
    m_list->setSwallowsTouches(true);
    m_content->addChild(m_list);
    m_list->reloadData();
    if (GlobalData::Instance()->getIsNewGuide() > 0) m_list->setDragEnabled(false);
}

// Called once tableCellTouched has stored the general's id, so OK has an id to send as soon as it
// works.
void AppointDialog::setBtnIsWork() {
    GuideNotices::postAtLowLevel();
    if (m_okButton) m_okButton->setIsTouch(true);
}

// These three adapt the button's event signature to the steps, which take no arguments.
// sureSelectGeneral needs that form as it is also given to each row's bar as a plain callback.
void AppointDialog::pressOk(engine::Ref*, unsigned int) { sureSelectGeneral(); }
void AppointDialog::pressAppoint(engine::Ref*, unsigned int) { sureAppointGeneral(); }
void AppointDialog::pressCancel(engine::Ref*, unsigned int) { cancelAppoint(); }

// Only sends the request; the list stays on screen until the answer reaches enterSecondLayer.
void AppointDialog::sureSelectGeneral() {
    engine::log("---------选择该武将----------");
    engine::log("%d", m_selectedGeneral);
    GuideNotices::postAtLowLevel();
    GameCommand::send(kCompareMsg, {std::to_string(m_officerId), std::to_string(m_selectedGeneral)});
}

void AppointDialog::enterSecondLayer(InputMessage* message) {
    if (!m_content->getChildren().empty()) {
        m_content->removeAllChildrenWithCleanup(true);
        m_list = nullptr;
        m_okButton = nullptr;
    }
    m_comparison = message ? jsonObject(message->value, "m") : Json::Value();
    const Json::Value& before = jsonArray(m_comparison, "before");
    const Json::Value& after = jsonArray(m_comparison, "after");
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    const char* captions[] = {"攻", "防", "命"};
    // Side 0 is the left column with the old values, side 1 the right one with the new. On a
    // screen 480 wide the titles are centred at 140 and 340, equally far from the middle.
    for (int side = 0; side < 2; ++side) {
        engine::LabelTTF* title = ScreenParts::label(m_content, ScreenParts::tr(side == 0 ? "委任前" : "委任后"), 15,
                                                     Point(side == 0 ? w.width / 4 + 20 : 3 * w.width / 4 - 20, 0),
                                                     engine::Color3B(113, 234, 181));
        if (!title) continue;
        const engine::Size ts = title->getContentSize();
        title->setPositionY(belowClose(ts.height, 10));
        const float x = title->getPositionX() - ts.width / 2 - 3;
        for (Json::ArrayIndex i = 0; i < 3; ++i) {
            VariableLabelTTF* row = VariableLabelTTF::create(VariableLabelTTF::kAlignLeft);
            if (!row) continue;
            // Both values are read on either side because the right column needs the old one for
            // its colour. For 10 before and 12 after, the left shows +10 in gold and the right +12
            // in green. The captions follow the order of the arrays.
            const int b = jsonToInt(jsonItem(before, i));
            const int a = jsonToInt(jsonItem(after, i));
            row->addTTF(ScreenParts::tr(captions[i]), ScreenParts::kFont, 15, engine::colors::white);
            row->addTTF("+" + std::to_string(side == 0 ? b : a) + "％", ScreenParts::kFont, 15,
                        side == 0 ? kGold : compared(a, b));
            // The rows begin 45 below the title and are 25 apart: for a title at 200 they lie at
            // 155, 130 and 105.
            row->setPosition(x, title->getPositionY() - 30 - 15 - 25 * static_cast<float>(i));
            m_content->addChild(row);
        }
    }
    const float baseY = w.height / 2 - frameHeight() / 2 + 20;
    if (BaseButton* ok = stepButton("确定", Point(), event_selector(AppointDialog::pressAppoint))) {
        const engine::Size s = ok->getContentSize();
        // This button starts 10 right of the middle and the cancel button ends 10 left of it, a
        // gap of 20.
        ok->setPosition(w.width / 2 + s.width / 2 + 10, baseY + s.height / 2);
    }
    if (BaseButton* cancel = stepButton("取消", Point(), event_selector(AppointDialog::pressCancel))) {
        const engine::Size s = cancel->getContentSize();
        cancel->setPosition(w.width / 2 - s.width / 2 - 10, baseY + s.height / 2);
    }
}

void AppointDialog::sureAppointGeneral() {
    engine::log("---------委任该武将----------");
    GuideNotices::postAtLowLevel();
    GameCommand::send(kAppointMsg, {std::to_string(m_officerId), std::to_string(m_selectedGeneral)});
}

// Closes the whole dialog and sends nothing; it does not go back to the list of generals.
void AppointDialog::cancelAppoint() {
    engine::log("---------放弃委任该武将----------");
    ScreenParts::removeHeld(this);
}

void AppointDialog::sureAppoint(InputMessage* message) {
    // A status of 0 leaves the comparison on screen, so the player can confirm again or cancel.
    if (!message || jsonInt(message->value, {"m", "status"}) == 0) return;
    engine::log("委任成功！！");
    GameCommand::send(kListMsg);
    // Leaving unregisters this very handler; the dialog lives until it returns.
    ScreenParts::removeHeld(this);
}

void AppointDialog::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
    if (!table || !cell) return;
    if (m_selectedRow >= 0) {
        // The table may hold no cell for the old row, for instance when it is scrolled out of
        // view. Nothing needs clearing then, since tableCellAtIndex sets the highlight of a
        // rebuilt row from m_selectedRow.
        if (engine::TableViewCell* old = table->cellAtIndex(m_selectedRow)) {
            if (auto* bar = dynamic_cast<LittleSelectBar*>(old->getChildByTag(m_selectedRow + kBarTag)))
                bar->setHighlighted(false);
        }
    }
    const int idx = cell->getIdx();
    if (auto* bar = dynamic_cast<LittleSelectBar*>(cell->getChildByTag(idx + kBarTag))) {
        m_selectedGeneral = bar->getGeneralId();
        bar->setHighlighted(true);
        setBtnIsWork();
        m_selectedRow = idx;
    } else if (m_okButton) {
        // A filler row has no bar, so tapping it switches OK off.
        m_okButton->setIsTouch(false);
    }
}

engine::Size AppointDialog::cellSizeForTable(engine::TableView*) { return engine::Size(m_listSize.width, kRowHeight); }

// A list shorter than kMinRows is padded with empty rows.
int AppointDialog::numberOfCellsInTableView(engine::TableView*) { return std::max(m_generalCount, kMinRows); }

engine::TableViewCell* AppointDialog::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    const int count = numberOfCellsInTableView(table);
    // Generals are stored in reverse row order, with the fillers at the lowest indexes. With 2
    // generals and 3 rows, row 0 is empty, row 1 shows general 1 and row 2 shows general 0.
    const int j = count - 1 - idx;
    if (idx < count - m_generalCount || j < 0 || j >= static_cast<int>(m_generals.size())) return cell;
    if (LittleSelectBar* bar = LittleSelectBar::create()) {
        bar->addMsgInThisItem(this, callfunc_selector(AppointDialog::sureSelectGeneral),
                              jsonItem(m_generals, static_cast<Json::ArrayIndex>(j)));
        // tableCellTouched finds the bar by this same sum, so the two must change together.
        bar->setTag(idx + kBarTag);
        bar->setAnchorPoint(Point(0, 0));
        bar->setHighlighted(idx == m_selectedRow);
        cell->addChild(bar);
    }
    return cell;
}
