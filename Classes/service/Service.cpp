/*
 * Carries the customer-service site's form posts, uploads and picture downloads, and gives its
 * pages shared helpers for forms, replies and widgets. A page builds a form, RegisterHttpMsg
 * encodes and sends it under the form lock, and the page's callback hands the response to
 * readReply, which releases the lock before judging the reply. Uploads and downloads finish within
 * the call and pass their result on through announce, first to observers, then to the page. The
 * class keeps no state of its own, so each form post has to be answered by translateDataToJson,
 * directly or through readReply, or input stays locked.
 */
#include "service/Service.h"

#include <vector>

#include "base/GameLanguageString.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/net/BlockingTransfer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/UrlEncoding.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LocalTime.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "platform/PlatformSettings.h"
#include "ui/BaseButton.h"

namespace {

// Texts a player writes (tickets can hold account data) are logged by length.
bool isPlayerText(const std::string& key) { return key == "title" || key == "content" || key == "keywords"; }

// A value that is not a String reads as empty, so its key is still sent, with nothing as its
// value.
std::string valueOf(engine::Ref* value) {
    auto* s = dynamic_cast<engine::String*>(value);
    return s ? s->getString() : std::string();
}

engine::BlockingTransfer::Options transferOptions(bool verbose, std::size_t maxBytes) {
    engine::BlockingTransfer::Options o;
    o.verbose = verbose;
    o.maxBytes = maxBytes;
    o.progress = [](int percent) { engine::log("progress... %d%%", percent); };
    return o;
}

// Posts the notification with the text and calls the page back with it;
// the text and the target live through both.
void announce(const char* notification, const std::string& text, engine::Ref* target,
              engine::SEL_EventHandler callback) {
    engine::String* object = engine::String::create(text);
    engine::RetainScope keepObject(object);
    engine::NotificationCenter::getInstance()->postNotification(notification, object);
    if (target && callback) {
        engine::RetainScope keepTarget(target);
        (target->*callback)(object, Service::kEvent);
    }
}

// The download's acceptance test. The size is judged first, so an oversized file is not read into
// memory; after that a recognised format is enough, and the viewer can still fail to decode the
// picture.
bool isPicture(const std::string& path, std::size_t bytes) {
    if (bytes == 0 || bytes > Service::kMaxPictureBytes) return false;
    const std::vector<unsigned char> data = engine::FileUtils::getInstance()->getDataFromFile(path);
    return engine::Image::detectFormat(data.data(), data.size()) != engine::Image::Format::Unknown;
}

} // namespace

// --- transfers -----------------------------------------------------------------------------

void Service::RegisterHttpMsg(engine::Ref* target, engine::SEL_HttpResponse callback, const std::string& url,
                              engine::Dictionary* form) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setResponseCallback(target, callback);
    const std::string body = encodeForm(form);
    engine::log("---***( URL:%s%s )***---", url.c_str(), loggedForm(form).c_str());
    request->setRequestData(body.data(), body.size());
    engine::HttpClient::getInstance()->send(request);
    // Drops the reference that came from new; from here on the request is the client's to keep.
    request->release();
    SocketDataAndLoad::lockMsg(kFormLockId, true);
}

Json::Value Service::translateDataToJson(engine::HttpResponse* response) {
    // Released before the response is looked at, so a missing or failed one cannot leave input
    // locked.
    SocketDataAndLoad::unlockMsg(kFormLockId);
    if (!response || !response->isSucceed()) return Json::Value();
    return parseReplyText(response->getResponseDataString());
}

Json::Value Service::parseReplyText(const std::string& text) {
    Json::Value value;
    // Broken JSON, arrays and bare values all become null, so callers need one isNull test before
    // reading keys. An empty object is not null: it goes on and counts as refused, having no "r".
    if (text.empty() || !jsonParse(text, value) || !value.isObject()) return Json::Value();
    // toStyledString builds the whole text again, so it runs only when the debug log is on.
    if (engine::Log::debugEnabled())
        engine::logDebug("---***\n HTTP JsonText:%s \n ***---", value.toStyledString().c_str());
    return value;
}

void Service::uploadFile(const std::string& url, engine::Dictionary* form, const std::string& filePath, bool verbose,
                         engine::Ref* target, engine::SEL_EventHandler callback) {
    // Nothing is posted or called back for an empty address, so a caller that waits for the
    // callback to release a lock must check the address first.
    if (url.empty()) return;
    std::vector<engine::BlockingTransfer::Part> parts;
    if (form) {
        for (const auto& entry : form->entries())
            parts.push_back(engine::BlockingTransfer::Part::text(entry.first, valueOf(entry.second)));
    }
    if (!filePath.empty()) parts.push_back(engine::BlockingTransfer::Part::file("file", filePath));
    engine::log("---***( URL:%s%s )***---", url.c_str(), loggedForm(form).c_str());
    const engine::BlockingTransfer::Result r =
        engine::BlockingTransfer::postMultipart(url, parts, transferOptions(verbose, kMaxPictureBytes));
    engine::log("---*** 上传结束:%ld %s ***---", r.code, r.error.c_str());
    // A failed transfer is announced too, as empty text, which readReplyText turns into Unusable;
    // the page therefore hears about each outcome.
    announce(kUploadedMsg, r.succeeded() ? r.body : std::string(), target, callback);
}

void Service::downLoadFileByUrl(const std::string& url, bool verbose, engine::Ref* target,
                                engine::SEL_EventHandler callback) {
    if (url.empty()) return;
    // Downloads share this one file name, so an announced path is good only until the next
    // download.
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kDownloadFile;
    const engine::BlockingTransfer::Result r =
        engine::BlockingTransfer::download(url, path, transferOptions(verbose, kMaxPictureBytes), isPicture);
    engine::log("---*** 下载结束:%ld %s ***---", r.code, r.error.c_str());
    // Unlike an upload, a failed download reaches the page by neither notification nor callback;
    // the toast is the only sign.
    if (!r.succeeded()) {
        toast("获取信息失败！");
        return;
    }
    announce(kDownloadedMsg, path, target, callback);
}

// --- forms -----------------------------------------------------------------------------------

std::string Service::siteAddress(const char* path) {
    // A plain join: a path such as "faq/faqDetail?" has no leading slash, so the stored address
    // has to end in one.
    return engine::UserDefault::getInstance()->getStringForKey("url", "") + path;
}

engine::Dictionary* Service::form(std::initializer_list<std::pair<const char*, std::string>> fields) {
    engine::Dictionary* d = engine::Dictionary::create();
    d->setObject(engine::String::create(GlobalData::getUserId()), "playerId");
    for (const auto& f : fields) d->setObject(engine::String::create(f.second), f.first);
    return d;
}

std::string Service::encodeForm(engine::Dictionary* form) {
    std::string body;
    if (!form) return body;
    for (const auto& entry : form->entries()) {
        if (!body.empty()) body += '&';
        // Key and value are encoded separately, so a "&" in a player's text cannot start a new
        // pair: playerId 12 with content "a&b" gives "playerId=12&content=a%26b".
        body += engine::formEncode(entry.first);
        body += '=';
        body += engine::formEncode(valueOf(entry.second));
    }
    return body;
}

std::string Service::loggedForm(engine::Dictionary* form) {
    std::string out;
    if (!form) return out;
    for (const auto& entry : form->entries()) {
        if (!out.empty()) out += '&';
        const std::string value = valueOf(entry.second);
        // The length is in bytes and the other values appear unencoded: playerId 12 with content
        // "hello" is logged as "playerId=12&content=<5>".
        out += entry.first + "=" + (isPlayerText(entry.first) ? "<" + std::to_string(value.size()) + ">" : value);
    }
    return out;
}

// --- replies ---------------------------------------------------------------------------------

Service::Reply Service::readReply(const engine::Node* page, engine::HttpResponse* response, Json::Value& reply) {
    // Runs even for a page that has left the scene, because it also releases the form lock.
    reply = translateDataToJson(response);
    // Tested ahead of the content, so a page that is gone gets PageGone even for a good reply and
    // can stop before touching its widgets.
    if (!isOnStage(page)) return Reply::PageGone;
    if (reply.isNull()) return Reply::Unusable;
    return isSuccess(reply) ? Reply::Ok : Reply::Refused;
}

Service::Reply Service::readReplyText(const engine::Node* page, const std::string& text, Json::Value& reply) {
    // No lock is touched here, unlike in readReply.
    reply = parseReplyText(text);
    if (!isOnStage(page)) return Reply::PageGone;
    if (reply.isNull()) return Reply::Unusable;
    return isSuccess(reply) ? Reply::Ok : Reply::Refused;
}

// A reply without "r" reads as 0 and so counts as refused.
bool Service::isSuccess(const Json::Value& reply) { return jsonInt(reply, "r", 0) == 1; }

std::string Service::failureText(const Json::Value& reply, const char* fallback) {
    const Json::Value& info = jsonAt(reply, {"info"});
    // The site's own text is returned as it came; only the fallback goes through the language
    // lookup.
    if (info.isString() && !info.asString().empty()) return info.asString();
    return text(fallback);
}

bool Service::isOnStage(const engine::Node* node) {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    // A page kept alive by its pending request may have been taken off the scene, alone or with an
    // ancestor, so having a parent proves nothing; the chain has to end at the running scene. A
    // null node skips the loop and gives false.
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (n == scene) return true;
    }
    return false;
}

// --- pictures --------------------------------------------------------------------------------

bool Service::isPicturePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    // Two dots are refused anywhere, not just as a whole segment, so "a..b.png" fails too.
    if (path.find("..") != std::string::npos) return false;
    for (unsigned char c : path) {
        // Bytes from 0x80 up pass, so UTF-8 names are accepted and left to the percent-encoding.
        if (c < 0x20 || c == 0x7f || c == '\\' || c == '@') return false;
    }
    // A scheme: letters, then letters, digits, "+", "-" or ".", then ":".
    std::size_t i = 0;
    auto isLetter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The scan stops at the first character a scheme cannot hold, and only a colon there refuses
    // the path. "http:x" stops at index 4 on ":" and is refused; "img/a:b.png" stops at index 3 on
    // "/" and passes, as does "1:a", which does not begin with a letter.
    if (isLetter(static_cast<unsigned char>(path[0]))) {
        while (i < path.size()) {
            const unsigned char c = static_cast<unsigned char>(path[i]);
            if (!(isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) break;
            ++i;
        }
        if (i < path.size() && path[i] == ':') return false;
    }
    return true;
}

std::string Service::pictureUrl(const std::string& base, const std::string& path) {
    // A base that is not set looks the same to the caller as a refused path, and downLoadFileByUrl
    // ignores the empty address.
    if (base.empty() || !isPicturePath(path)) return std::string();
    return base + engine::pathEncode(path);
}

std::string Service::pictureUrl(const std::string& path) {
    return pictureUrl(PlatformSettings::getInstance()->serviceImageBase(), path);
}

// --- small helpers ---------------------------------------------------------------------------

std::string Service::formatTime(long long seconds) { return engine::formatLocalTime(seconds, "%Y-%m-%d %H:%M"); }

engine::LabelTTF* Service::addLabel(engine::Node* parent, const std::string& text, float size,
                                    const engine::Point& anchor, const engine::Point& at) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", size);
    // Without a parent the label comes back with its anchor and position not set.
    if (!label || !parent) return label;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

BaseButton* Service::addButton(engine::Node* parent, const char* normal, const char* pressed, const char* caption,
                               float fontSize, int id, const engine::Point& at, engine::Ref* target,
                               engine::SEL_EventHandler callback) {
    BaseButton* button = BaseButton::create(normal, pressed, true);
    if (!button || !parent) return button;
    // The caption is looked up here, so callers pass the source text; addLabel shows its text as
    // given, and its callers do the lookup.
    if (caption) button->setBtnName(text(caption), "Thonburi", fontSize);
    // The id lets one callback serve several buttons, as ServiceAgainSubmitQLayer::pressBtn does.
    button->setID(id);
    button->setPosition(at);
    button->setTouchEvent(target, callback);
    parent->addChild(button);
    return button;
}

std::string Service::text(const char* s) {
    // A text with no localized entry is shown as it is written in the code.
    engine::String* localized = GameLanguageString::localization(s);
    return localized ? localized->getString() : std::string(s ? s : "");
}

// Takes finished text. A string literal picks the const char* overload, which does the language
// lookup first, so a failureText result is not looked up twice.
void Service::toast(const std::string& text) { SocketDataAndLoad::popMessage(text, kToastSize); }
