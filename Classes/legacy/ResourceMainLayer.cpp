/*
 * Fetches a list of archives over HTTP and works through it one at a time, with m_index as the
 * position. httpPostData fills the list and calls startDownLoad, which skips marked archives and
 * starts the next one. The download layer's notifications then move the bar, or mark the archive,
 * advance m_index and schedule nextArchive, which leads back to startDownLoad. When the list is
 * used up, the layer reports the end and removes itself.
 */
#include "legacy/ResourceMainLayer.h"

#include <algorithm>
#include <cstdio>

#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/UserDefault.h"
#include "legacy/DownloadErrorDolog.h"
#include "platform/PlatformHelper.h"
#include "socket/LoginHttp.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/ScreenParts.h"

namespace {

std::string tr(const char* text) { return ScreenParts::tr(text); }

// The width is fixed and the height left at 0, so a long text wraps and stays centred. The anchor
// decides which way extra lines grow: down for the tips, up for the progress text.
engine::LabelTTF* wideLabel(engine::Node* parent, float width, const engine::Point& anchor, const engine::Point& at) {
    engine::LabelTTF* label = engine::LabelTTF::create("", ScreenParts::kFont, 12, engine::Size(width, 0),
                                                       engine::TextHAlignment::Center);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

} // namespace

std::string downloadPlatformBaseUrl() {
    // An unknown setting ends the program: nothing to ask then.
    if (checkPlatformSetting() < 0) return {};
    return platformBaseUrl()->getString();
}

ResourceMainLayer* ResourceMainLayer::create() {
    auto* layer = new ResourceMainLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ResourceMainLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float w = m_winSize.width, h = m_winSize.height;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    ScreenParts::fileSprite(this, "Login/0014_0007.png", engine::Point(w / 2, h / 2));
    if (engine::Scale9Sprite* strip = engine::Scale9Sprite::create("Login/0000_0180.png")) {
        strip->setAnchorPoint(engine::Point(0, 0));
        strip->setPosition(0, 0);
        // Stretched across the window while keeping the picture's own height.
        strip->setContentSize(engine::Size(w, strip->getContentSize().height));
        addChild(strip);
    }
    ScreenParts::fileSprite(this, "Login/0000_0177.png", engine::Point(w / 2, h / 2 - 180));

    m_tipsLabel = wideLabel(this, w * 0.95f, engine::Point(0.5f, 1), engine::Point(w / 2, h / 2 - 190));
    if (m_tipsLabel) m_tipsLabel->setColor(engine::Color3B(255, 255, 0));
    m_progressLabel = wideLabel(this, w * 0.95f, engine::Point(0.5f, 0), engine::Point(w / 2, h / 2 - 170));

    m_bar = engine::Scale9Sprite::create("Login/0000_0178.png");
    if (m_bar) {
        // Anchored at the left end so that a wider bar grows to the right. In a window 320 wide it
        // starts at 160 - 140 = 20 and is full at 300.
        m_bar->setAnchorPoint(engine::Point(0, 0.5f));
        m_bar->setPosition(w / 2 - kBarWidth / 2, h / 2 - 180);
        m_bar->setVisible(false);
        addChild(m_bar);
    }
    // The start at -135 matches the shortest bar: its left end at -140 plus kBarMinWidth of 5. Bar
    // and glow stay hidden until the first percent arrives.
    m_glow = ScreenParts::fileSprite(this, "Login/0000_0179.png", engine::Point(w / 2 - 135, h / 2 - 180));
    if (m_glow) {
        m_glow->setVisible(false);
        m_glow->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
            engine::ScaleTo::create(0.5f, 1.5f), engine::ScaleTo::create(0.5f, 1))));
    }

    // Has to exist before the list arrives, as startDownLoad hands the archives to it.
    m_downloadLayer = ResourceDownLoadLayer::create();
    if (m_downloadLayer) addChild(m_downloadLayer);
    m_loginType = kLoginType;

    const std::string base = downloadPlatformBaseUrl();
    if (!base.empty()) {
        engine::Dictionary* form = engine::Dictionary::create();
        form->setObject(engine::String::create(clientVersion()), "version");
        form->setObject(engine::String::create(std::to_string(m_loginType)), "loginType");
        LoginHttp::RegisterHttpMsg(this, httpresponse_selector(ResourceMainLayer::httpPostData), base + kFilesPath,
                                   form);
    }
    return true;
}

const MessageRoutes& ResourceMainLayer::routes() {
    // The first list, for socket messages, is empty; this screen listens to the download layer's
    // notifications alone.
    static const MessageRoutes r{{},
                                 {{ResourceDownLoadLayer::kPercentMsg,
                                   callfuncO_selector(ResourceMainLayer::waitResourceDownLoadLayerPercentMsg)},
                                  {ResourceDownLoadLayer::kSuccessMsg,
                                   callfuncO_selector(ResourceMainLayer::waitResourceDownLoadLayerSuccessMsg)},
                                  {ResourceDownLoadLayer::kErrorMsg,
                                   callfuncO_selector(ResourceMainLayer::waitResourceDownLoadLayerErrorMsg)}}};
    return r;
}

void ResourceMainLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void ResourceMainLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

// Claims the touch; together with the swallowing set in init this keeps it from the layers below.
bool ResourceMainLayer::onTouchBegan(engine::Touch*) { return true; }

// For version "1.2" and id "7" the key is "down_1.2_7". A new version therefore starts with no
// archive marked.
std::string ResourceMainLayer::archiveKey(const std::string& id) { return "down_" + clientVersion() + "_" + id; }

std::string ResourceMainLayer::allDoneKey() { return "down_" + clientVersion(); }

void ResourceMainLayer::httpPostData(engine::HttpClient*, engine::HttpResponse* response) {
    const Json::Value root = LoginHttp::translateDataToJson(response);
    // Both an unreadable answer and a status other than 1 end here with the dialog, before any tip
    // or archive is stored.
    if (!root.isObject() || jsonInt(root, "status") != 1) {
        downLoadError(tr("获取资源下载地址出错"));
        return;
    }
    for (const Json::Value& tip : jsonArray(root, "faqs")) m_tips.push_back(jsonToString(tip));
    for (const Json::Value& file : jsonArray(root, "files")) {
        if (!file.isObject()) continue;
        m_archives.push_back(Archive{jsonString(file, "id"), jsonString(file, "path"), jsonString(file, "size")});
    }
    // Scheduled before startDownLoad, which may remove this layer at once when nothing is left to
    // fetch; the removal then also stops this timer.
    schedule(schedule_selector(ResourceMainLayer::showFAQ), kTipSeconds);
    startDownLoad();
}

void ResourceMainLayer::httpDownloadLogData(engine::HttpClient*, engine::HttpResponse*) {
    engine::log("----------发送下载纪录返回----------");
}

void ResourceMainLayer::showFAQ(float) {
    if (m_tips.empty() || !m_tipsLabel) return;
    // m_nextTip is the tip to show next and wraps round: three tips run 0, 1, 2, 0.
    if (m_nextTip >= m_tips.size()) m_nextTip = 0;
    m_tipsLabel->setString(m_tips[m_nextTip]);
    ++m_nextTip;
}

// Starts at most one download per call and returns; the success notification brings control back
// here. An empty list, or one with every archive marked, falls through to the end part.
void ResourceMainLayer::startDownLoad() {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    while (m_index < static_cast<int>(m_archives.size())) {
        m_sizeText.clear();
        const Archive& archive = m_archives[static_cast<std::size_t>(m_index)];
        // Kept for the progress line, which is written later from the percent notifications.
        m_sizeText = archive.size;
        engine::log("---*** id:%s,path:%s ***---", archive.id.c_str(), archive.path.c_str());
        if (defaults->getBoolForKey(archiveKey(archive.id))) {
            engine::log("---*** 文件%s已经下载 ***---", archive.id.c_str());
            ++m_index;
            continue;
        }
        if (!m_downloadLayer) return;
        // Emptying the folder and reporting the start belong to the first archive. If that one is
        // already marked, the loop arrives here with a higher index, and what earlier archives
        // left in the folder stays.
        if (m_index == 0) {
            m_downloadLayer->reset();
            postReport("1");
        }
        m_downloadLayer->download(archive.path);
        return;
    }
    engine::log("---*** 全部下载完成，保存下载信息 ***---");
    // Saved and flushed before the layer goes, so the finished state is on record by then.
    defaults->setBoolForKey(allDoneKey(), true);
    defaults->flush();
    postReport("2");
    m_index = 0;
    // Must stay the last statement: the removal can drop the final reference to this layer, so no
    // member may be touched after it.
    removeFromParentAndCleanup(true);
}

// The timer's entry to startDownLoad, in the form with a float that the scheduler calls.
void ResourceMainLayer::nextArchive(float) { startDownLoad(); }

// The answer goes to httpDownloadLogData, which merely logs, so a failed report does not hold up
// the downloads. Without a base address nothing is sent.
void ResourceMainLayer::postReport(const char* type) {
    const std::string base = downloadPlatformBaseUrl();
    if (base.empty()) return;
    engine::Dictionary* form = engine::Dictionary::create();
    // The device's address goes in the form only; LoginHttp never logs a body.
    form->setObject(engine::String::create(SocketDataAndLoad::getMac()), "mac");
    form->setObject(engine::String::create(clientVersion()), "version");
    form->setObject(engine::String::create(std::to_string(m_loginType)), "loginType");
    form->setObject(engine::String::create(type), "type");
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(ResourceMainLayer::httpDownloadLogData), base + kFilesPath,
                               form);
}

void ResourceMainLayer::waitResourceDownLoadLayerPercentMsg(engine::Ref* text) {
    auto* s = dynamic_cast<engine::String*>(text);
    int percent = s ? s->intValue() : 0;
    // A missing text or a value outside 0 to 100 counts as 0, which keeps the line and the bar
    // sensible.
    if (percent < 0 || percent > 100) percent = 0;
    char line[256];
    // A translation must keep the four values in this order: position counted from 1, total, size
    // text and percent.
    std::snprintf(line, sizeof line, tr("正在加载资源(%d/%d),大小:%s,进度:%d%%").c_str(), m_index + 1,
                  static_cast<int>(m_archives.size()), m_sizeText.c_str(), percent);
    if (m_progressLabel) m_progressLabel->setString(line);
    // 50 percent gives 140 of 280. 1 percent would give 2.8 and is raised to kBarMinWidth, so a
    // short piece of bar is visible from the start.
    const float width = std::clamp(kBarWidth * static_cast<float>(percent) / 100, kBarMinWidth, kBarWidth);
    const float w = m_winSize.width, h = m_winSize.height;
    if (m_bar) {
        m_bar->setContentSize(engine::Size(width, m_bar->getContentSize().height));
        m_bar->setVisible(true);
    }
    if (m_glow) {
        // The glow sits on the bar's moving right end: at 50 percent that is w / 2 - 140 + 140,
        // the middle of the window.
        m_glow->setPosition(w / 2 - kBarWidth / 2 + width, h / 2 - 180);
        m_glow->setVisible(true);
    }
}

void ResourceMainLayer::waitResourceDownLoadLayerSuccessMsg(engine::Ref*) {
    // Past the last archive there is nothing to mark, and the index would fall outside the list.
    if (m_index < 0 || m_index >= static_cast<int>(m_archives.size())) return;
    char line[128];
    std::snprintf(line, sizeof line, tr("第%d个文件下载完成,正在解压...").c_str(), m_index + 1);
    if (m_progressLabel) m_progressLabel->setString(line);
    // The pause leaves the text above readable. By the time the timer runs, m_index has moved on,
    // so startDownLoad looks at the next archive.
    scheduleOnce(schedule_selector(ResourceMainLayer::nextArchive), kNextArchiveSeconds);
    // Taken before m_index is raised, or the mark would go to the following archive.
    const std::string key = archiveKey(m_archives[static_cast<std::size_t>(m_index)].id);
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setBoolForKey(key, true);
    // Written out for each archive, so a run that is broken off later does not fetch this one
    // again.
    defaults->flush();
    engine::log("---*** %s下载完成，保存下载信息 ***---", key.c_str());
    ++m_index;
}

// Picks the dialog text by the code that the download layer posts; another code or a missing
// object shows nothing. The failed archive stays unmarked and m_index unchanged, so a later run
// tries it again.
void ResourceMainLayer::waitResourceDownLoadLayerErrorMsg(engine::Ref* text) {
    auto* s = dynamic_cast<engine::String*>(text);
    const std::string code = s ? s->getString() : std::string();
    if (code == "0") {
        downLoadError(tr("无法连接到资源服务器，请检查你的网络设置"));
    } else if (code == "1") {
        downLoadError(tr("无法解压资源包，请重新下载"));
    } else if (code == "2") {
        downLoadError(tr("创建资源文件夹失败"));
    }
}

// The dialog hangs on the scene and not on this layer. Its text is set before it is added, and
// without a running scene nothing is shown.
void ResourceMainLayer::downLoadError(const std::string& text) {
    DownloadErrorDolog* dialog = DownloadErrorDolog::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!dialog || !scene) return;
    dialog->showInfo(text);
    scene->addChild(dialog);
}
