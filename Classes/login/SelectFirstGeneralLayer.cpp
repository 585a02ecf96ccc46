/*
 * Lets the player pick a first general from a sideways strip of cards, where the card in the
 * middle is the choice. The candidate reply builds the strip and starts a timer; each tick works
 * out the middle cell from the scroll offset, restyles the cells and refreshes the property panel
 * and the chosen id. Confirming sends that id, while the random button leaves the choice to the
 * server, and both replies end in the same handler. The strip has a blank cell at each end, so
 * cell i shows candidate i - 1 throughout.
 */
#include "login/SelectFirstGeneralLayer.h"

#include <cmath>
#include <cstdio>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GameLanguageString.h"
#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "login/ExtTabelView.h"
#include "login/GeneralSprite.h"
#include "login/LoginBackLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"

namespace {

const engine::Color3B kGrey(166, 166, 166);
const engine::Color3B kLit(255, 255, 255);
const engine::Color3B kBlue(127, 214, 255);

std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

engine::Array* oneArg(const char* text) {
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create(text));
    return args;
}

} // namespace

SelectFirstGeneralLayer::~SelectFirstGeneralLayer() = default;

bool SelectFirstGeneralLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    const float w = win.width;
    const float h = win.height;

    engine::Sprite* top = engine::Sprite::create("MainView/0000_0141.png");
    const float topY = h / 2 + 205;
    if (top) {
        top->setAnchorPoint(engine::Point(0.5f, 0));
        top->setPosition(w / 2, topY);
        addChild(top, 1);
    }
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0014_0113.png")) {
        title->setPosition(w / 2, topY + title->getContentSize().height / 2 + 3);
        addChild(title, 1);
    }
    if (engine::Sprite* backdrop = engine::Sprite::create("MainView/0014_0106.jpg")) {
        backdrop->setPosition(w / 2, h / 2 + 20);
        addChild(backdrop);
    }
    if (engine::Sprite* bottom = engine::Sprite::create("MainView/0000_0113.png")) {
        bottom->setAnchorPoint(engine::Point(0.5f, 1));
        bottom->setPosition(w / 2, h / 2 - 165);
        addChild(bottom);
    }
    // Both panels share one size and place. The lower one is added first, so the upper one, which
    // carries the property labels, is drawn over it.
    for (engine::Scale9Sprite** panel : {&m_lowerPanel, &m_upperPanel}) {
        *panel = engine::Scale9Sprite::createWithSpriteFrameName("0014_0109.png");
        if (!*panel) continue;
        (*panel)->setPreferredSize(engine::Size(270, 87));
        (*panel)->setPosition(w / 2, h / 2 - 117);
        addChild(*panel);
    }

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    send(kCandidatesMsg, nullptr);
    return true;
}

const MessageRoutes& SelectFirstGeneralLayer::routes() {
    static const MessageRoutes r{{{kCandidatesMsg, msg_selector(SelectFirstGeneralLayer::initSelectGeneralList)},
                                  {kServerChoiceMsg, msg_selector(SelectFirstGeneralLayer::getEnsureGeneralMsg)},
                                  {kTakeGeneralMsg, msg_selector(SelectFirstGeneralLayer::getEnsureGeneralMsg)}}};
    return r;
}

void SelectFirstGeneralLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void SelectFirstGeneralLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

bool SelectFirstGeneralLayer::onTouchBegan(engine::Touch*) { return true; }

void SelectFirstGeneralLayer::onTouchEnded(engine::Touch*) {
    if (!m_table) return;
    // All running movement is stopped first, otherwise it would go on changing the offset against
    // the slide to the middle cell. That cell is the one found by the last updatePosition.
    m_table->stopDeceleration();
    m_table->stopAnimatedScroll();
    m_table->stopAllActions();
    m_table->setContentOffsetInDuration(engine::Point(snapOffsetX(), m_table->getContentOffset().y), kSnapSeconds);
}

float SelectFirstGeneralLayer::snapOffsetX() const {
    // The offset that brings the centre of cell m_middle to the centre of the window. With cells
    // 100 wide, a window of 320 and m_middle 2, the cell's centre is at 250 in the strip, so the
    // offset is -(250 - 160) = -90.
    return -(kCellWidth / 2 + kCellWidth * static_cast<float>(m_middle) - winSize().width / 2);
}

void SelectFirstGeneralLayer::send(int id, engine::Array* args) {
    GameCommand::send(id, args);
}

void SelectFirstGeneralLayer::initSelectGeneralList(InputMessage* msg) {
    if (!msg) return;
    const engine::Size win = winSize();
    // A repeated candidate list starts over: the old table goes, and m_lastCell with it, since
    // that cell belonged to the table.
    if (m_table) {
        m_table->removeFromParentAndCleanup(true);
        m_table = nullptr;
        m_lastCell = nullptr;
    }
    m_generals = jsonArray(msg->value, {"m", "generals"});
    // The two extra cells are the blanks that allow the first and last candidate to reach the
    // middle. Four generals give six cells, with cards in 1 to 4; no generals give two blank
    // cells.
    m_cellCount = static_cast<int>(m_generals.size()) + 2;
    m_middle = 0;
    // Zero arms the single automatic snap that updatePosition makes for each new list.
    m_snaps = 0;

    m_table = ExtTabelView::create(this, engine::Size(win.width, kCellHeight));
    if (m_table) {
        m_table->setDirection(engine::ScrollViewDirection::Horizontal);
        m_table->setDelegate(this);
        m_table->setPosition(0, win.height / 2 - 65);
        addChild(m_table);
        // Reloading asks this object for the cell count and the cells, so m_generals and
        // m_cellCount must be set by now.
        m_table->reloadData();
        const float strip = static_cast<float>(m_cellCount) * kCellWidth;
        // Starts at the middle of the strip, less 1 to break a tie. Six cells of 100 in a window
        // of 320 give -139: cell 2 is then 49 from the window centre and cell 3 is 51. Without the
        // 1 both would be exactly 50 away, and the strict comparison in updatePosition would pick
        // neither.
        m_table->setContentOffset(engine::Point(-(strip / 2 - win.width / 2 - 1), 0));
    }
    schedule(schedule_selector(SelectFirstGeneralLayer::updatePosition), kLookInterval);
    addButtons();
    send(kGuideStepMsg, oneArg("-1"));
}

void SelectFirstGeneralLayer::addButtons() {
    // A second candidate list keeps the buttons of the first.
    if (m_sureButton) return;
    const engine::Size win = winSize();
    const float y = win.height / 2 - 210;
    m_sureButton = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    // Places both buttons, which use the same images: with a width of 100 their centres lie 60
    // left and right of the window centre, leaving a gap of 20. It stays 0 if the first button is
    // missing.
    float sureWidth = 0;
    if (m_sureButton) {
        sureWidth = m_sureButton->getContentSize().width;
        m_sureButton->setID(kSureButtonId);
        m_sureButton->setTouchPriority(kButtonPriority);
        m_sureButton->setBtnName(tr("确定"), "Thonburi", 14);
        m_sureButton->setTouchEvent(this, event_selector(SelectFirstGeneralLayer::sureCallback));
        m_sureButton->setPosition(win.width / 2 - sureWidth / 2 - 10, y);
        addChild(m_sureButton);
    }
    m_randomButton = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (m_randomButton) {
        m_randomButton->setID(kRandomButtonId);
        m_randomButton->setTouchPriority(kButtonPriority);
        m_randomButton->setBtnName(tr("听天由命"), "Thonburi", 14);
        m_randomButton->setTouchEvent(this, event_selector(SelectFirstGeneralLayer::randomCallback));
        m_randomButton->setPosition(win.width / 2 + sureWidth / 2 + 10, y);
        addChild(m_randomButton);
    }
}

void SelectFirstGeneralLayer::styleCell(engine::TableViewCell* cell, bool lit, float eyeX, float eyeZ, int z) {
    const engine::Color3B& colour = lit ? kLit : kGrey;
    // The blank end cells have no card under this tag; they skip the colouring but still get the
    // camera and the order.
    if (auto* card = dynamic_cast<GeneralSprite*>(cell->getChildByTag(kCardTag))) {
        card->setColor(colour);
        if (engine::Sprite* portrait = card->getPortrait()) portrait->setColor(colour);
    }
    engine::Camera& camera = cell->getCamera();
    camera.eyeX = eyeX;
    camera.eyeY = 0;
    camera.eyeZ = eyeZ;
    camera.centerX = camera.centerY = camera.centerZ = 0;
    // The camera applies new eye and centre values only when marked dirty.
    camera.isDirty = true;
    // The order decides which card overlaps: the middle cell gets 2 and its neighbours 1, so it
    // lies on top.
    if (cell->getParent()) cell->getParent()->reorderChild(cell, z);
}

void SelectFirstGeneralLayer::updatePosition(float) {
    if (!m_table) return;
    const float offsetX = m_table->getContentOffset().x;
    const float half = winSize().width / 2;
    for (int i = 0; i < m_cellCount; ++i) {
        // The table returns null for an index that has no cell at the moment, so those are passed
        // over.
        if (!m_table->cellAtIndex(i)) continue;
        const float centre = kCellWidth / 2 + kCellWidth * static_cast<float>(i) + offsetX;
        // At most one cell can be closer than half a cell width. When the window centre falls
        // exactly on a border none is, and m_middle keeps its former value.
        if (std::fabs(centre - half) < kCellWidth / 2) m_middle = i;
    }
    // Only the first tick after a new list snaps by itself, since the starting offset lies between
    // cells; later snaps come from onTouchEnded.
    if (m_snaps == 0) {
        ++m_snaps;
        m_table->setContentOffsetInDuration(engine::Point(snapOffsetX(), m_table->getContentOffset().y), kSnapSeconds);
    }
    for (int i = 0; i < m_cellCount; ++i) {
        engine::TableViewCell* cell = m_table->cellAtIndex(i);
        if (!cell) continue;
        if (i < m_middle) {
            styleCell(cell, false, -30, 35, 1);
        } else if (i > m_middle) {
            styleCell(cell, false, 35, 65, 1);
        }
    }
    // Styled after the side cells and only if the cell exists; otherwise the panel and the chosen
    // id stay as they were.
    if (engine::TableViewCell* middle = m_table->cellAtIndex(m_middle)) {
        styleCell(middle, true, 0, 1, 2);
        reflushProperty(m_middle - 1);
    }
}

// Rebuilds the labels from scratch on every call. An index outside the candidates, as for a blank
// end cell, leaves the panel empty and resets the id to kNoGeneral, which makes sureCallback do
// nothing.
void SelectFirstGeneralLayer::reflushProperty(int index) {
    if (!m_upperPanel) return;
    m_upperPanel->removeAllChildrenWithCleanup(true);
    if (index < 0 || index >= static_cast<int>(m_generals.size())) {
        m_chosenGmId = kNoGeneral;
        return;
    }
    const Json::Value& general = m_generals[static_cast<Json::ArrayIndex>(index)];
    const float panelHeight = 87;
    // Returns the right edge of the new label, from which the next one is placed: a label at 10
    // that is 35 wide returns 45, and a gap of 10 starts the next at 55.
    auto add = [this](const std::string& text, const engine::Color3B& colour, float x, float y) {
        engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 13);
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setColor(colour);
        label->setPosition(x, y);
        m_upperPanel->addChild(label);
        return x + label->getContentSize().width;
    };
    char buf[64];
    const float row1 = panelHeight * 4 / 5;
    float x = add(tr("属性:"), kBlue, 10, row1);
    // The translated text serves as the format, so every translation must keep exactly one %d.
    // Longer results are cut to the buffer.
    std::snprintf(buf, sizeof buf, tr("统%d").c_str(), jsonInt(general, "tong"));
    x = add(buf, engine::Color3B(113, 234, 181), x + 10, row1);
    std::snprintf(buf, sizeof buf, tr("勇%d").c_str(), jsonInt(general, "yong"));
    x = add(buf, engine::Color3B(255, 48, 48), x + 15, row1);
    std::snprintf(buf, sizeof buf, tr("智%d").c_str(), jsonInt(general, "zhi"));
    add(buf, kBlue, x + 15, row1);

    const float row2 = panelHeight * 3 / 5;
    x = add(tr("能力:"), kBlue, 10, row2);
    std::string intro = jsonString(general, "troopintro");
    // The size is in bytes: an empty or one-byte text is replaced, while a single Chinese
    // character, three bytes in UTF-8, is kept.
    if (intro.size() < 2) intro = tr("无");
    add(jsonString(general, "troopname") + "(" + intro + ")", engine::Color3B(255, 222, 0), x + 10, row2);

    m_chosenGmId = jsonInt(general, "gmId");
}

void SelectFirstGeneralLayer::sureCallback(engine::Ref*, unsigned int) {
    // Nothing to take before a candidate has stood in the middle.
    if (m_chosenGmId == kNoGeneral) return;
    // Room enough for any 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char id[16];
    std::snprintf(id, sizeof id, "%d", m_chosenGmId);
    send(kTakeGeneralMsg, oneArg(id));
}

void SelectFirstGeneralLayer::randomCallback(engine::Ref*, unsigned int) { send(kServerChoiceMsg, nullptr); }

void SelectFirstGeneralLayer::getEnsureGeneralMsg(InputMessage* msg) {
    // Any status but 1 leaves the screen up, so the player can choose again.
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    send(kGuideStepMsg, oneArg("-2"));
    // The main menu is added before the login background is torn down. The tear-down takes this
    // screen with it, so it must stay the last step.
    GameLayerManager::addLayer(MainMenuLayer::getInstance());
    // Removes this screen with the login background.
    LoginBackLayer::clean();
}

engine::Size SelectFirstGeneralLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(kCellWidth, kCellHeight);
}

int SelectFirstGeneralLayer::numberOfCellsInTableView(engine::TableView*) { return m_cellCount; }

engine::TableViewCell* SelectFirstGeneralLayer::tableCellAtIndex(engine::TableView*, int idx) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // Only the cells between the two blanks get a card: with six cells, 0 and 5 stay empty and
    // cell 1 shows candidate 0. The last test keeps the index inside m_generals.
    if (idx > 0 && idx < m_cellCount - 1 && idx - 1 < static_cast<int>(m_generals.size())) {
        if (GeneralSprite* card = GeneralSprite::create(m_generals[static_cast<Json::ArrayIndex>(idx - 1)])) {
            card->setPosition(kCellWidth / 2, kCellHeight / 2);
            // styleCell finds the card again by this tag.
            cell->addChild(card, 0, kCardTag);
        }
    }
    engine::Camera& camera = cell->getCamera();
    // A starting view only; updatePosition overwrites it at its next tick, once the cell's place
    // relative to the middle is known.
    camera.eyeX = 30;
    camera.eyeY = 0;
    camera.eyeZ = 50;
    camera.centerX = camera.centerY = camera.centerZ = 0;
    camera.isDirty = true;
    m_lastCell = cell;
    return cell;
}
