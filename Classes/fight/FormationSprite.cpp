/*
 * Builds one cell of the formation list from its record, in a single pass and with no later
 * updates. The cell's own picture comes first, since its size places all the rest: the frame of
 * the formation in use, the icon, then the texts to the right of the icon, then the status button.
 * A part that cannot be created is skipped and its neighbours fall back to default places, so a
 * missing picture does not cost the player the cell. Both buttons carry the formation id, which is
 * how the handlers passed in learn which formation was tapped.
 */
#include "fight/FormationSprite.h"

#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "fight/FormationRecords.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
constexpr float kStatusScaleX = 0.7f;
}

FormationSprite* FormationSprite::create(engine::Ref* target, const Json::Value& record, engine::SEL_EventHandler open,
                                         engine::SEL_EventHandler activate) {
    auto* s = new FormationSprite();
    if (!s->initWithRecord(target, record, open, activate)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// Fails when the cell's own picture cannot be loaded, and then create() deletes the half-built
// object before it is autoreleased.
bool FormationSprite::initWithRecord(engine::Ref* target, const Json::Value& record, engine::SEL_EventHandler open,
                                     engine::SEL_EventHandler activate) {
    if (!initWithFile(kImage, engine::Rect(), engine::Rect())) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size cell = getContentSize();
    // Buttons answer only inside the list's visible area.
    const engine::Rect listArea(0, win.height / 2 - 163, 320, 313);
    const int id = jsonInt(record, "formationId");
    // Every non-zero status counts as activated, while the lit frame below asks for exactly 1 in
    // "isUsing".
    const bool activated = jsonInt(record, "status") != 0;

    if (jsonInt(record, "isUsing") == 1) {
        if (engine::Scale9Sprite* lit = engine::Scale9Sprite::create("MainView/0027_0014.png")) {
            lit->setPreferredSize(cell);
            lit->setPosition(cell.width / 2, cell.height / 2);
            addChild(lit);
        }
        if (engine::Sprite* mark = ScreenParts::frameSprite(this, "0027_0011.png", Point(cell.width, cell.height)))
            mark->setAnchorPoint(Point(1, 1));
    }

    // The icon of a formation that is not activated gets no target, so it has nobody to open the
    // detail for. It is created at the origin because its place depends on its own size.
    m_icon = ScreenParts::button(this, FormationRecords::kIconFrame, nullptr, Point(), activated ? target : nullptr,
                                 open, id);
    float nameX = 10;
    float nameY = cell.height - 5;
    if (m_icon) {
        const engine::Size icon = m_icon->getContentSize();
        m_icon->setPosition(icon.width / 2 + 10, cell.height / 2 + 3);
        m_icon->setXYTouch(icon.width, 25);
        m_icon->setTouchRect(listArea);
        FormationRecords::addPlaceDots(m_icon, FormationRecords::paramsPlaces(jsonString(record, "params")));
        // With an icon 60 wide the icon's centre is at x 40 and the texts start at x 80, 10 to the
        // right of its edge.
        nameX = m_icon->getPositionX() + icon.width / 2 + 10;
        nameY = m_icon->getPositionY() + icon.height / 2 - 5;
    }

    // Without a name picture the description takes its place. With one 16 high and nameY at 70,
    // the description starts at 50.
    float introY = nameY;
    if (engine::Sprite* name = ScreenParts::frameSprite(this, FormationRecords::namePicture(id), Point(nameX, nameY))) {
        name->setAnchorPoint(Point(0, 1));
        introY = nameY - name->getContentSize().height - 4;
    }
    if (engine::LabelTTF* intro = engine::LabelTTF::create(jsonString(record, "intro"), ScreenParts::kFont, 11,
                                                           engine::Size(180, 0), engine::TextHAlignment::Left)) {
        intro->setAnchorPoint(Point(0, 1));
        intro->setPosition(nameX, introY);
        addChild(intro);
    }

    if (VariableLabelTTF* row = VariableLabelTTF::create()) {
        // The basic formation costs no points, so its row says that it is learned by itself and
        // "points" is not read.
        if (id == FormationRecords::kBasicFormation) {
            row->addTTF(ScreenParts::tr("基础阵型，自动领悟"), ScreenParts::kFont, 11);
        } else {
            row->addTTF(ScreenParts::tr("讨伐积分"), ScreenParts::kFont, 11);
            row->addTTF(jsonString(record, "points"), ScreenParts::kFont, 11, engine::colors::green);
            row->addTTF(ScreenParts::tr("可激活"), ScreenParts::kFont, 11);
        }
        row->setPosition(nameX, 15);
        addChild(row);
    }

    // An activated formation shows the same button as a plain label, without target or handler.
    if (activated) {
        m_status = ScreenParts::button(this, "0008_0088.png", nullptr, Point(), nullptr, nullptr, id,
                                       ScreenParts::tr("已激活"), 11);
    } else {
        m_status = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(), target, activate, id,
                                       ScreenParts::tr("激  活"), 11);
        if (m_status) m_status->expansionTouchRect(-10, -15, 20, 30);
    }
    if (m_status) {
        ScreenParts::squeezeX(m_status, kStatusScaleX);
        const engine::Size b = m_status->getContentSize();
        m_status->setPosition(cell.width - b.width / 2 + 5, b.height / 2 + 10);
        m_status->setTouchRect(listArea);
    }
    return true;
}
