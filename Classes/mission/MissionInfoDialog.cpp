/*
 * Shows a stage's details inside a clipped container and animates its opening. init moves the
 * frame and the close button into the scroll view's container and shrinks the visible width to
 * zero; showInfo adds the texts to that container and starts the per-frame scrollEffect. The frame
 * size saved in m_dialogSize is shared by all three, as the layout's measure and as the final
 * width. Content has to go into m_container, since a child of the dialog itself would escape the
 * clip, as the roller does on purpose.
 */
#include "mission/MissionInfoDialog.h"

#include <algorithm>

#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

namespace {
const engine::Color3B kInk(10, 10, 10);
const engine::Point kCentred(0.5f, 0.5f);
engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
} // namespace

MissionInfoDialog* MissionInfoDialog::create() {
    auto* d = new MissionInfoDialog();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool MissionInfoDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = winSize();
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kFrameImage);
    if (!frame) return false;
    m_dialogSize = frame->getContentSize();
    const engine::Size d = m_dialogSize;

    m_container = engine::Node::create();
    // The view starts at the full frame size and is narrowed only at the end of init, once the
    // content is in place.
    m_scrollView = engine::ScrollView::create(d, m_container);
    if (!m_scrollView) return false;
    m_scrollView->setContentSize(d);
    // Only a clip: the dialog takes every touch anyway.
    m_scrollView->setTouchEnabled(false);
    // The view is placed by its lower left corner, so half the dialog size is taken off the window
    // centre: a dialog 300 wide in a window of 480 starts at x 90. That left edge stays put while
    // the width grows.
    m_scrollView->setPosition(win.width / 2 - d.width / 2, win.height / 2 - d.height / 2);
    addChild(m_scrollView);

    // The base's frame hangs outside the clip and would be visible before the scroll opens, so it
    // is removed and replaced by one in the container.
    if (m_frame) removeChild(m_frame, true);
    frame->setAnchorPoint(engine::Point(0, 0));
    frame->setPosition(0, 0);
    m_container->addChild(frame);
    m_frame = frame;

    // The base's close button moves into the container too.
    if (!m_closeBtn) return false;
    // A node can have only one parent, so the button is taken out before it is added again, and
    // without cleanup because it stays in use. Its new position is counted from the container's
    // corner, no longer from the window's.
    removeChild(m_closeBtn, false);
    m_closeBtn->setPosition(240, 260);
    m_container->addChild(m_closeBtn);

    // With zero width nothing of the content shows until scrollEffect widens the view.
    m_scrollView->setViewSize(engine::Size(0, d.height));
    m_roller = engine::Sprite::create(kRollerImage);
    ScreenParts::place(this, m_roller, engine::Point(win.width / 2 - d.width / 2, win.height / 2),
                       engine::Point(0, 0.5f));
    return true;
}

engine::LabelTTF* MissionInfoDialog::addLabel(const std::string& text, float size, float x, float y,
                                              const engine::Point& anchor) {
    engine::LabelTTF* label = ScreenParts::label(m_container, text, size, engine::Point(x, y), engine::colors::white,
                                                 anchor);
    // The ink replaces the white given at creation. Callers may recolour the returned label, as
    // the silver and experience values do, but have to test it for null.
    if (label) label->setColor(kInk);
    return label;
}

// Coordinates here are relative to the dialog's own centre, not the window's, because the
// container starts at the frame's corner.
void MissionInfoDialog::showInfo(engine::Dictionary* record) {
    const float cx = m_dialogSize.width / 2;
    const float cy = m_dialogSize.height / 2;
    const float w = winSize().width;
    if (engine::Sprite* portrait = ServerImage::sprite("WJ/JT/t_%s.jpg", RecordDict::text(record, "image"))) {
        portrait->setScale(1.2f);
        ScreenParts::place(m_container, portrait, engine::Point(cx - 85, cy + 20));
    }
    // These three heights are repeated by the headings below, so a bar and its heading have to be
    // moved together.
    for (float y : {cy + 110, cy + 20, cy - 50})
        ScreenParts::place(m_container, engine::Sprite::create("MainView/0004_0040.png"), engine::Point(cx + 10, y));
    addLabel("关卡描述", 12, cx, cy + 110, kCentred);
    // The text wraps at half the window width and hangs from its top edge, so a longer description
    // grows downwards.
    engine::LabelTTF* intro =
        engine::LabelTTF::create(RecordDict::text(record, "intro"), "Thonburi", 10, engine::Size(w / 2, 0),
                                 engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (ScreenParts::place(m_container, intro, engine::Point(cx + 30, cy + 100),
                           engine::Point(0.5f, 1))) intro->setColor(kInk);

    addLabel("关卡需求", 12, cx, cy + 20, kCentred);
    addLabel("体力消耗", 10, cx - 20, cy - 10, engine::Point(0.5f, 0));
    addLabel(RecordDict::text(record, "strength"), 10, cx + 60, cy - 10, engine::Point(0, 0));
    addLabel("每日次数", 10, cx - 20, cy - 30, engine::Point(0.5f, 0));
    if (VariableLabelTTF* tries = VariableLabelTTF::create()) {
        // Three parts form one label, so the count stays together whatever its digits: armynum 2
        // and armymaxnum 5 read "2/5".
        for (const std::string& part : {RecordDict::text(record, "armynum"), std::string("/"),
                                        RecordDict::text(record, "armymaxnum")})
            tries->addTTF(part, "Thonburi", 10, kInk);
        tries->setPosition(cx + 60, cy - 30);
        m_container->addChild(tries);
    }

    addLabel("胜利奖励", 12, cx, cy - 50, kCentred);
    ScreenParts::place(m_container, engine::Sprite::createWithSpriteFrameName("0016_0008.png"),
                       engine::Point(cx - 30, cy - 75));
    const engine::Point left(0, 0.5f);
    if (engine::LabelTTF* copper = addLabel(RecordDict::text(record, "copper"), 14, cx - 10, cy - 75, left))
        copper->setColor(engine::Color3B(0, 0, 0));
    ScreenParts::place(m_container, engine::Sprite::createWithSpriteFrameName("0016_0002.png"),
                       engine::Point(cx + 50, cy - 75));
    if (engine::LabelTTF* exp = addLabel(RecordDict::text(record, "exp"), 14, cx + 70, cy - 75, left))
        exp->setColor(engine::Color3B(0, 0, 0));

    // Progress has to be back at 0 before the first step, or the opening would start partway.
    m_progress = 0;
    schedule(schedule_selector(MissionInfoDialog::scrollEffect));
}

// Progress runs 0, 5, 10 and so on to 100, and the visible width is that percentage of the dialog:
// at 50, a dialog 300 wide shows 150.
void MissionInfoDialog::scrollEffect(float) {
    const float a = static_cast<float>(m_progress) / 100;
    // The test is "greater than", so the step at 100 still runs the code below and sets the full
    // width; stopping at 1 would leave the dialog at 95%.
    if (a > 1) {
        if (m_roller) removeChild(m_roller, true);
        m_roller = nullptr;
        unschedule(schedule_selector(MissionInfoDialog::scrollEffect));
        m_progress = 0;
        return;
    }
    const engine::Size win = winSize();
    m_scrollView->setViewSize(engine::Size(a * m_dialogSize.width, m_dialogSize.height));
    if (m_roller) {
        // The roller's last position, held back from the dialog's right edge by 1.4 roller widths
        // so that the picture does not stick out.
        const float end = win.width / 2 + m_dialogSize.width / 2 - 1.4f * m_roller->getContentSize().width;
        // The extra 18 keeps the roller ahead of the opening edge, and min stops it from
        // overshooting near the end. With an end of 300, half open gives 168, while 95% would give
        // 303 and is held at 300.
        m_roller->setPosition(a >= 1 ? end : std::min(end * a + 18, end), win.height / 2);
    }
    m_progress += kProgressStep;
}
