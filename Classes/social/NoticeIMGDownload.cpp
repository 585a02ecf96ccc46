/*
 * Works through a list of pictures with one request at a time. downLoadData fills the list, next
 * asks for the entry at m_position, and downloadCallBack stores the picture, appends its result
 * and moves on, until finish posts the results. m_position indexes the list and also names the
 * stored file. m_inFlight and m_staleReply let a new list take over while a reply to the old one
 * is still due.
 */
#include "social/NoticeIMGDownload.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Image.h"
#include "socket/SocketDataAndLoad.h"


NoticeIMGDownload* NoticeIMGDownload::create() {
    auto* loader = new NoticeIMGDownload();
    if (loader->init()) {
        loader->autorelease();
        return loader;
    }
    delete loader;
    return nullptr;
}

bool NoticeIMGDownload::init() {
    if (!engine::Layer::init()) return false;
    m_results = engine::Array::create();
    m_downloads = engine::Array::create();
    // Taken at creation and given back in finish, so a downloader that is created should also be
    // given its list.
    SocketDataAndLoad::lockMsg(SocketDataAndLoad::kDownloadLockId, false);
    return true;
}

std::string NoticeIMGDownload::fileName(int position) {
    char name[32];
    std::snprintf(name, sizeof name, "notice%d", position);
    return name;
}

bool NoticeIMGDownload::isPicture(const char* bytes, std::size_t length) {
    // An empty body may come with a null pointer and is refused here.
    if (!bytes) return false;
    return engine::Image::detectFormat(reinterpret_cast<const uint8_t*>(bytes), length) != engine::Image::Format::Unknown;
}

void NoticeIMGDownload::downLoadData(const Json::Value& m) {
    if (m_started) {
        // A new board's pictures: the old list goes, and the lock starts anew.
        unschedule(schedule_selector(NoticeIMGDownload::finish));
        // New arrays rather than emptied ones, so an array already handed out by getResults keeps
        // its contents.
        m_results = engine::Array::create();
        m_downloads = engine::Array::create();
        m_position = 0;
        m_finished = false;
        // Only a request that is really out leaves a reply to ignore; otherwise the first picture
        // of the new list would be dropped.
        m_staleReply = m_inFlight;
        SocketDataAndLoad::lockMsg(SocketDataAndLoad::kDownloadLockId, false);
    }
    m_started = true;
    for (const Json::Value& ad : jsonArray(m, "ads")) {
        engine::Dictionary* entry = engine::Dictionary::create();
        entry->setObject(engine::String::create(jsonString(ad, "image")), "image");
        entry->setObject(engine::String::create(std::to_string(jsonInt(ad, "index"))), "index");
        entry->setObject(engine::String::create(std::to_string(jsonInt(ad, "jumpType"))), "jumpType");
        m_downloads->addObject(entry);
    }
    // The reply still out goes first.
    if (m_inFlight) return;
    if (m_downloads->count() == 0) {
        scheduleOnce(schedule_selector(NoticeIMGDownload::finish), 0);
        return;
    }
    next();
}

engine::Dictionary* NoticeIMGDownload::current() const {
    // Needs m_position below the count. Callers see to it by testing for an empty list or for the
    // end first.
    return m_downloads->objectAt<engine::Dictionary>(static_cast<std::size_t>(m_position));
}

void NoticeIMGDownload::next() {
    downloadRequest(current()->valueForKey("image"));
}

void NoticeIMGDownload::downloadRequest(const std::string& address) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(address);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setResponseCallback(this, httpresponse_selector(NoticeIMGDownload::downloadCallBack));
    // Set before sending, so that a callback that came at once could not have its false
    // overwritten.
    m_inFlight = true;
    engine::HttpClient::getInstance()->send(request);
}

void NoticeIMGDownload::downloadCallBack(engine::HttpClient*, engine::HttpResponse* response) {
    m_inFlight = false;
    if (m_staleReply) {
        // A picture of the replaced list: not stored; the new list begins.
        m_staleReply = false;
        // m_position is already 0 for the new list and is not advanced for the ignored reply.
        if (m_downloads->count() == 0) {
            finish();
        } else {
            next();
        }
        return;
    }
    std::string path;
    if (response && response->isSucceed()) {
        const std::vector<char>& body = response->getResponseData();
        path = saveIMGToFile(body.data(), body.size(), fileName(m_position));
    } else {
        engine::log("NoticeIMGDownload: picture %d not fetched (%ld)", m_position,
                    response ? response->getResponseCode() : 0L);
    }
    // A failed picture still gets a result, so results and downloads keep the same order and
    // length.
    saveDataToDic(path.empty() ? kErrorImage : path);
    // Comes after storing, because the file name and current() both depend on the old value. With
    // two entries it goes from 0 to 1 and asks for the second, then to 2, which ends the list.
    ++m_position;
    if (static_cast<std::size_t>(m_position) >= m_downloads->count()) {
        finish();
        // finish may have let go of the last reference, so no member may be touched after it.
        return;
    }
    next();
}

std::string NoticeIMGDownload::saveIMGToFile(const char* bytes, std::size_t length, const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string target = files->getWritablePath() + name;
    // The earlier picture goes first, so a refused body or failed write cannot leave it under this
    // name.
    files->removeFile(target);
    if (!isPicture(bytes, length)) {
        engine::log("NoticeIMGDownload: %s is no picture", name.c_str());
        return std::string();
    }
    const std::string part = target + ".part";
    // The bytes go to "notice0.part" and take the name "notice0" only once complete, so a
    // half-written picture never bears the final name.
    if (!files->writeToFile(part, bytes, length) || !files->renameFile(part, target)) {
        files->removeFile(part);
        return std::string();
    }
    return target;
}

void NoticeIMGDownload::saveDataToDic(const std::string& path) {
    engine::Dictionary* entry = current();
    engine::Dictionary* result = engine::Dictionary::create();
    result->setObject(engine::String::create(path), "image");
    result->setObject(engine::String::create(entry->valueForKey("index")), "index");
    result->setObject(engine::String::create(entry->valueForKey("jumpType")), "jumpType");
    m_results->addObject(result);
}

void NoticeIMGDownload::finish(float) {
    // One post and one unlock for each list; downLoadData clears the flag for a new one.
    if (m_finished) return;
    m_finished = true;
    // Held until the end because removeFromParent may drop the last reference while this method is
    // still running.
    retain();
    engine::NotificationCenter::getInstance()->postNotification(kDoneMsg, m_results);
    SocketDataAndLoad::unlockMsg(SocketDataAndLoad::kDownloadLockId);
    removeFromParent();
    release();
}
