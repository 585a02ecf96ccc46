/*
 * Builds the notice board's frame and scroll view at once, but fills it only after the banner
 * pictures have been fetched. showReply either opens a board or empties the one s_shown points to;
 * both ways lead to startDownloads, which keeps the reply and sets the loader going. The loader's
 * notification, routed between onEnter and onExit, runs waitNoticeIMGDownloadMsg, which stacks
 * notes, announcements and banners from the bottom up with m_runningHeight as the shared cursor. A
 * tapped banner carries its jump number as its id; jumpToLayer closes the board and looks that
 * number up in kJumps.
 */
#include "social/NoticeNewLayer.h"

#include <cstdio>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "activity/ActivityMainLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "engine/views/ScrollView.h"
#include "social/FriendLayer.h"
#include "social/NoticeIMGDownload.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/RechargeLayer.h"
#include "store/StoreMainLayer.h"
#include "store/VipMainLayer.h"
#include "team/DuMainLayer.h"
#include "team/WeaveMainLayer.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {

// Indexed by jump number, so the order matters: entry 0 means no jump, and entry 13 belongs to the
// row with id 13 in kJumps. A new jump needs its text at the matching position.
const char* const kJumpLogTexts[] = {
    "无跳转",     "跳刷将",     "跳充值",   "跳道具",     "跳vip",      "跳升级奖励", "跳登陆奖励", "跳累计充值",
    "跳累计消费", "跳青梅煮酒", "跳月卡奖励", "跳活动战役", "跳摇钱树", "跳副本",     "跳美女寻宝", "跳排行挑战",
    "跳限时兑换", "跳美人系统", "跳神将系统", "跳科举考试", "跳媚将兑换", "跳纺织",   "跳花仙子",   "跳女神",
};
constexpr int kJumpCount = static_cast<int>(sizeof kJumpLogTexts / sizeof kJumpLogTexts[0]);


// Scales a node to a size in points (a zero side is left alone).
void scaleTo(engine::Node* node, float width, float height) {
    // The content size ignores any scale already set, so the result does not depend on earlier
    // calls. Each side gets its own factor and proportions may change: a 446x260 picture fitted to
    // 223x65 gets 0.5 and 0.25.
    const engine::Size s = node->getContentSize();
    if (s.width > 0) node->setScaleX(width / s.width);
    if (s.height > 0) node->setScaleY(height / s.height);
}

} // namespace

NoticeNewLayer* NoticeNewLayer::s_shown = nullptr;

// The board is handed to the autorelease pool only once its init has succeeded; a failed one is
// deleted on the spot and the caller gets null.
NoticeNewLayer* NoticeNewLayer::create(InputMessage* message) {
    auto* board = new NoticeNewLayer();
    if (board->initWithMessage(message)) {
        board->autorelease();
        return board;
    }
    delete board;
    return nullptr;
}

NoticeNewLayer::~NoticeNewLayer() {
    // The comparison matters: a board that was never shown, or one already replaced, must not wipe
    // the entry of the board now in the scene.
    if (s_shown == this) s_shown = nullptr;
}

// Reuse depends on s_shown, which onEnter sets. The reused board keeps its frame, scroll view and
// close button; only the container's children are replaced.
void NoticeNewLayer::showReply(InputMessage* message) {
    if (!s_shown) {
        if (NoticeNewLayer* board = create(message)) MainMenuLayer::addLayer(board, false);
        return;
    }
    NoticeNewLayer* board = s_shown;
    // Children, height and flag are reset together. With m_laidOut still true the next
    // notification would be ignored and the board would stay blank; with the old height the new
    // content would start above an empty gap.
    if (board->m_container) board->m_container->removeAllChildrenWithCleanup(true);
    board->m_runningHeight = 0;
    board->m_laidOut = false;
    // Without a loader no results would come to refill the emptied board, so it is taken off the
    // hub.
    if (!board->startDownloads(message)) MainMenuLayer::removeLayer(board);
}

bool NoticeNewLayer::startDownloads(InputMessage* message) {
    // Kept in a member because the layout reads it later, when the pictures are there. A null
    // message leaves an empty value.
    m_message = message ? jsonObject(message->value, "m") : Json::Value();
    // m_loader still refers to the loader after it has left the tree, so the parent check tells a
    // running loader from an ended one. A running one is given the new data; otherwise a fresh
    // child is created.
    NoticeIMGDownload* loader = m_loader && m_loader->getParent() == this ? m_loader.get() : nullptr;
    if (!loader) {
        loader = NoticeIMGDownload::create();
        if (!loader) return false;
        addChild(loader);
        m_loader = loader;
    }
    loader->downLoadData(m_message);
    // This pointer is what waitNoticeIMGDownloadMsg compares with the posted object, so it is
    // taken again for every reply.
    m_results = loader->getResults();
    return true;
}

bool NoticeNewLayer::initWithMessage(InputMessage* message) {
    if (!GameLayer::init()) return false;
    // Runs before any view exists; the layout handler therefore checks m_container before it uses
    // it.
    if (!startDownloads(message)) return false;

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    setTouchEnabled(true);
    if (engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127))) addChild(veil);
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0029_0012.png");
    if (!frame) return false;
    const engine::Size natural = frame->getOriginalSize();
    // The frame picture is stretched by 120 points in height only. The edges computed below come
    // from the stretched size, so this has to precede them.
    frame->setPreferredSize(engine::Size(natural.width, natural.height + 120));
    frame->setPosition(cx, win.height / 2 + 25);
    addChild(frame);
    const engine::Size fs = frame->getContentSize();
    const float left = cx - fs.width / 2;
    const float top = frame->getPositionY() + fs.height / 2;
    const float bottom = frame->getPositionY() - fs.height / 2;

    if (BaseButton* closeBtn = BaseButton::create("0014_0006.png", "0014_0010.png", true)) {
        const engine::Size cs = closeBtn->getContentSize();
        closeBtn->expansionTouchRect(-15, 0, 30, 30);
        closeBtn->setTouchEvent(this, event_selector(NoticeNewLayer::close));
        // Puts the button's right and top edges 10 points inside the frame; half its size is
        // subtracted because the position is that of its centre.
        closeBtn->setPosition(left + fs.width - 10 - cs.width / 2, top - 10 - cs.height / 2);
        addChild(closeBtn, 2);
    }

    m_container = engine::Layer::create();
    m_scrollView = engine::ScrollView::create(engine::Size(kViewWidth, kViewHeight), m_container);
    if (!m_scrollView) return false;
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    // Until the layout runs, the content is as large as the view, so there is nothing to scroll.
    m_scrollView->setContentSize(engine::Size(kViewWidth, kViewHeight));
    m_scrollView->setPosition(left + 5, bottom + 15);
    ScrollTouch::registerInside(m_scrollView, kTouchPriority);
    addChild(m_scrollView, 1);
    return true;
}

const MessageRoutes& NoticeNewLayer::routes() {
    // One table serves all boards: the first list is empty, the second ties the loader's
    // notification to the layout handler. It holds no instance; enter and leave pass the board in.
    static const MessageRoutes r{{},
                                 {{NoticeIMGDownload::kDoneMsg, callfuncO_selector(NoticeNewLayer::waitNoticeIMGDownloadMsg)}}};
    return r;
}

void NoticeNewLayer::onEnter() {
    GameLayer::onEnter();
    // Set on entering the scene rather than in create, so showReply never reuses a board that was
    // made but not added. The pointer does not keep the board alive.
    s_shown = this;
    routes().enter(this);
}

void NoticeNewLayer::onExit() {
    if (s_shown == this) s_shown = nullptr;
    routes().leave(this);
    GameLayer::onExit();
}

void NoticeNewLayer::registerWithTouchDispatcher() {
    // The last argument makes the claimed touches swallowed; together with onTouchBegan returning
    // true, this keeps them from delegates of lower priority.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool NoticeNewLayer::onTouchBegan(engine::Touch*) { return true; }

void NoticeNewLayer::close(engine::Ref*, unsigned int) { MainMenuLayer::removeLayer(this); }

const char* NoticeNewLayer::jumpLogText(int jumpType) {
    // Both bounds are checked because the number comes from the server's data: 23 gives the last
    // text, 24 and -1 give null.
    return jumpType >= 0 && jumpType < kJumpCount ? kJumpLogTexts[jumpType] : nullptr;
}

// ---- layout ---------------------------------------------------------------------------------

void NoticeNewLayer::waitNoticeIMGDownloadMsg(engine::Ref* results) {
    // Another board's downloader may post too; each board lays out its own, once.
    if (m_laidOut || results != m_results || !m_container) return;
    m_laidOut = true;
    // A stored picture of an earlier board may still be cached under the same name.
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    // Must come before the banners are laid out: bannerImage loads through the same cache and
    // would otherwise get the old texture for an unchanged file name. The names are numbered from
    // 0 to count - 1.
    for (std::size_t i = 0; i < m_results->count(); ++i)
        engine::TextureCache::getInstance()->removeTextureForKey(folder + NoticeIMGDownload::fileName(static_cast<int>(i)));

    // The y axis points up and each part is put on top of the previous one, so what is laid first
    // ends lowest. The notes therefore come first and the banners last.
    layoutNotes();
    for (const Json::Value& activity : jsonArray(m_message, "activitys")) layoutAnnouncement(activity);
    // Walks backwards so that the first result ends at the top. It also makes banner 4 come before
    // banner 3 in an ascending list, which their shared row relies on. The test-then-decrement
    // form handles an empty list with an unsigned index.
    for (std::size_t i = m_results->count(); i-- > 0;)
        layoutBanner(dynamic_cast<engine::Dictionary*>(m_results->objectAtIndex(i)));

    m_container->setContentSize(engine::Size(kViewWidth, m_runningHeight));
    m_scrollView->setContentSize(engine::Size(kViewWidth, m_runningHeight));
    // Shows the top of the content first. A height of 600 gives 352 - 600 = -248; a short content
    // of 200 gives 152, which lifts it to the top edge of the view.
    m_scrollView->setContentOffset(engine::Point(0, kViewHeight - m_runningHeight));
}

void NoticeNewLayer::layoutNotes() {
    const Json::Value& notice = jsonObject(m_message, "notice");
    float versionBottom = 0;
    if (engine::LabelTTF* notes = engine::LabelTTF::create(jsonString(notice, "content"), "Thonburi", 10)) {
        notes->setAnchorPoint(engine::Point(0, 0));
        notes->setPosition(10, 0);
        m_container->addChild(notes);
        // The version line sits 3 points above the notes: for notes 60 high it starts at 63 and
        // the next part at 83. Without a notes label it starts at 0.
        versionBottom = notes->getContentSize().height + 3;
    }
    char line[256];
    // The translated text serves as the format, so every translation must keep exactly one %s. A
    // long version is cut to fit the buffer.
    std::snprintf(line, sizeof line, ScreenParts::tr("V%s 版更新内容").c_str(),
                  jsonString(notice, "version").c_str());
    if (engine::LabelTTF* version = engine::LabelTTF::create(line, "Thonburi", 10)) {
        version->setColor(engine::Color3B(255, 0, 0));
        version->setAnchorPoint(engine::Point(0, 0));
        version->setPosition(10, versionBottom);
        m_container->addChild(version);
    }
    m_runningHeight = versionBottom + 20;
    // The rule adds nothing to m_runningHeight, so the first announcement starts at the same y.
    if (engine::Sprite* rule = engine::Sprite::create("MainView/0007_0029.png")) {
        rule->setScaleX(3.7f);
        rule->setAnchorPoint(engine::Point(0, 0));
        rule->setPosition(5, m_runningHeight);
        m_container->addChild(rule);
    }
}

void NoticeNewLayer::layoutAnnouncement(const Json::Value& activity) {
    // A height of 0 leaves the label free to grow: the text wraps at 230 points and its resulting
    // height sizes the box.
    engine::LabelTTF* content = engine::LabelTTF::create(jsonString(activity, "content"), "Thonburi", 10,
                                                         engine::Size(230, 0), engine::TextHAlignment::Left);
    engine::Scale9Sprite* box = engine::Scale9Sprite::create("MainView/0028_0012.png");
    // Returns before the height changes, so an announcement that cannot be drawn leaves no gap.
    if (!content || !box) return;
    // The 38 points are 26 above the text (5 to the badge, 21 down to the text) and 12 below. For
    // a text 40 high the box is 78, the text's top is at 52 and its bottom at 12.
    const float boxH = content->getContentSize().height + 38;
    box->setPreferredSize(engine::Size(290, boxH));
    box->setAnchorPoint(engine::Point(0.5f, 0));
    box->setPosition(kViewWidth / 2 + 5, m_runningHeight);
    m_container->addChild(box);

    const float badgeTop = boxH - 5;
    content->setAnchorPoint(engine::Point(0, 1));
    content->setPosition(26, badgeTop - 21);
    box->addChild(content, 1);
    engine::LabelTTF* title = engine::LabelTTF::create(jsonString(activity, "title"), "Thonburi", 12);
    if (engine::Scale9Sprite* badge = engine::Scale9Sprite::create("MainView/0029_0013.png")) {
        const float titleW = title ? title->getContentSize().width : 0;
        // The badge follows the title's width: 60 gives 75, with the title starting 4 points in
        // and 11 left on its right.
        badge->setPreferredSize(engine::Size(titleW + 15, badge->getOriginalSize().height));
        badge->setAnchorPoint(engine::Point(0, 1));
        badge->setPosition(26, badgeTop);
        box->addChild(badge, 1);
    }
    if (title) {
        title->setColor(engine::Color3B(255, 255, 0));
        title->setAnchorPoint(engine::Point(0, 1));
        title->setPosition(26 + 4, badgeTop - 3);
        box->addChild(title, 2);
    }
    m_runningHeight += boxH;
}

std::string NoticeNewLayer::bannerImage(const std::string& path) {
    if (path.empty() || path == NoticeIMGDownload::kErrorImage) return NoticeIMGDownload::kErrorImage;
    // A stored file that does not decode shows the error picture too.
    if (!engine::TextureCache::getInstance()->addImage(path, engine::TextureCache::Missing::Null))
        return NoticeIMGDownload::kErrorImage;
    return path;
}

void NoticeNewLayer::layoutBanner(engine::Dictionary* result) {
    if (!result) return;
    BaseButton* banner = BaseButton::create(bannerImage(result->valueForKey("image")).c_str(), false);
    if (!banner) return;
    banner->setAnchorPoint(engine::Point(0.5f, 0));
    const engine::Point origin = m_scrollView->convertToWorldSpace(engine::Point(0, 0));
    // The visible window of the scroll view in world coordinates, given to the banner because its
    // own position moves with the content. It is measured once, at layout time.
    banner->setTouchRect(engine::Rect(origin.x, origin.y, kViewWidth, kViewHeight));
    // The id carries the jump to jumpToLayer. Text that is no number becomes 0, which has no row
    // in kJumps and so just closes the board.
    banner->setID(std::atoi(result->valueForKey("jumpType").c_str()));
    banner->setTouchEvent(this, event_selector(NoticeNewLayer::jumpToLayer));
    const float middle = kViewWidth / 2;
    switch (std::atoi(result->valueForKey("index").c_str())) {
    case 1:
    case 2:
        scaleTo(banner, 223, 65);
        banner->setPosition(middle, m_runningHeight + 5);
        m_runningHeight += 5 + 65;
        break;
    // Banners 3 and 4 share a row: 58 points either side of the middle, 105 wide each, they span
    // 12 to 117 and 128 to 233. Only 3 moves the height on, so 4 has to be laid before it. From
    // height 100 both stand at 102, and 3 raises the height to 177.
    case 3:
        scaleTo(banner, 105, 75);
        banner->setPosition(middle - 58, m_runningHeight + 2);
        m_runningHeight += 2 + 75;
        break;
    case 4:
        scaleTo(banner, 105, 75);
        banner->setPosition(middle + 58, m_runningHeight + 2);
        break;
    // An index outside 1 to 4 keeps the picture's natural size at the origin and takes no room in
    // the stack.
    default:
        banner->setPosition(0, 0);
        break;
    }
    // The content size is unscaled, so it is multiplied by the scale to get the width on screen,
    // 223 for banners 1 and 2. This needs the scale set in the switch above.
    banner->setXYTouch(banner->getContentSize().width * banner->getScaleX(), 20);
    m_container->addChild(banner);
}

// ---- jumps ---------------------------------------------------------------------------------------

namespace {
// Every jump but the team dungeon's and weaving's covers the head bar.
void openHidingHead(GameLayer* screen) {
    if (screen) MainMenuLayer::addLayer(screen, true);
}

void openActivity(int kind, int page) { openHidingHead(ActivityMainLayer::create(kind, page)); }

// The team dungeon from its level on; below it the head bar's title and a toast.
void openDungeon() {
    GlobalData* gd = GlobalData::Instance();
    const int level = jsonInt(gd->playerData, "fuben");
    // The required level comes with the player data and is itself enough to enter.
    if (gd->getlevel() >= level) {
        if (DuMainLayer* dungeon = DuMainLayer::create()) MainMenuLayer::addLayer(dungeon, false);
    } else {
        if (GameHeadLayer* head = GameHeadLayer::m_instance)
            head->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName("0000_0102.png"));
        char text[160];
        std::snprintf(text, sizeof text, ScreenParts::tr("主公，角色等级达到%d级方可进入副本系统").c_str(), level);
        SocketDataAndLoad::popMessage(text, 10);
    }
}

// Where each banner's jump leads; any other jump only closes the board.
struct Jump {
    int id;
    void (*open)();
};
// Rows are found by id, not by position. The lambdas capture nothing, which is what lets them
// convert to plain function pointers; whatever a jump needs has to be written into its row.
constexpr Jump kJumps[] = {
    {1, [] { openHidingHead(StoreMainLayer::create(StoreMainLayer::kRecruitPage)); }},
    {2, [] { openHidingHead(RechargeLayer::create()); }},
    {3, [] { openHidingHead(StoreMainLayer::create(StoreMainLayer::kItemPage)); }},
    {4, [] { openHidingHead(VipMainLayer::create()); }},
    {5, [] { openActivity(1, 7); }},
    {6, [] { openActivity(1, 8); }},
    {7, [] { openActivity(0, 101); }},
    {8, [] { openActivity(0, 100); }},
    {9, [] { openActivity(1, 6); }},
    {10, [] { openActivity(0, 2); }},
    {11, [] { openActivity(0, 4); }},
    {12, [] { openActivity(0, 0); }},
    {13, openDungeon},
    {14, [] { openActivity(0, 102); }},
    {15, [] { openActivity(0, 200); }},
    {16, [] { openActivity(0, 103); }},
    {17, [] { openActivity(1, 3); }},
    {18, [] { openActivity(0, 9); }},
    {19, [] { openActivity(0, 5); }},
    {20, [] { openActivity(0, 10); }},
    {21, [] { if (WeaveMainLayer* weaving = WeaveMainLayer::create()) MainMenuLayer::addLayer(weaving, false); }},
    {22, [] { openHidingHead(FriendLayer::create()); }},
    {23, [] { openActivity(0, 104); }},
};
} // namespace

void NoticeNewLayer::jumpToLayer(engine::Ref* sender, unsigned int) {
    auto* banner = dynamic_cast<BaseButton*>(sender);
    if (!banner) return;
    const int jump = banner->getID();
    if (const char* text = jumpLogText(jump)) engine::log("%s", text);
    // The board goes first: removing it afterwards would show the head bar
    // again over a screen that hides it.
    retain();
    // The board has been retained just above because removing it from the hub may drop its last
    // other reference while this method is still running.
    close();
    for (const Jump& j : kJumps) {
        if (j.id == jump) {
            j.open();
            break;
        }
    }
    // Balances the retain and may destroy the board, so nothing after it may touch a member.
    release();
}
