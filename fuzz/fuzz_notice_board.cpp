// The notice board on arbitrary input: a 10997 body laid out with the
// downloads answered by the fuzzer, and any bytes through the picture check
// and the store. No crash, one banner per "ads" entry, each showing a stored
// picture or the error picture, nothing half-written left behind.
//
// Input: byte 0 bit 0 chooses the mode.
//   0: the rest is a picture body: checked and stored as "notice0".
//   1: the rest is "body NUL picture": the body is the reply; every banner's
//      download answers with the picture, succeeding when its bit of byte 0
//      (bits 1-7, repeating) is set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <json/json.h>

#include "FuzzScreen.h"
#include "base/JsonRead.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/TextureCache.h"
#include "social/NoticeIMGDownload.h"
#include "social/NoticeNewLayer.h"
#include "socket/InputMessage.h"
#include "ui/BaseButton.h"

namespace {

constexpr Json::ArrayIndex kMaxAds = 12;

void check(bool ok) {
    if (!ok) std::abort();
}

std::string folder() {
    static std::string path = [] {
        fuzzScreenSetUp();
        std::string dir = (std::filesystem::temp_directory_path() /
                           ("fuzz-notice-" + std::to_string(static_cast<long>(::getpid())))).string();
        std::filesystem::create_directories(dir);
        static const std::string made = dir;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        engine::FileUtils::getInstance()->setWritablePath(dir);
        return engine::FileUtils::getInstance()->getWritablePath();
    }();
    return path;
}

void noHalfFiles(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) check(entry.path().extension() != ".part");
}

void board(uint8_t bits, const std::string& body, const std::string& picture) {
    Json::Value root;
    if (!jsonParse(body, root)) root = Json::Value();
    Json::Value none;
    Json::Value& ads = root.isObject() && root["m"].isObject() && root["m"]["ads"].isArray() ? root["m"]["ads"] : none;
    if (ads.isArray()) {
        if (ads.size() > kMaxAds) ads.resize(kMaxAds);
        // Never to the network: the fuzzer answers every download itself.
        for (Json::Value& ad : ads)
            if (ad.isObject()) ad["image"] = "fuzz:picture";
    }
    InputMessage* msg = InputMessage::CreateInputMessage(10997, root, 0, 0);
    NoticeNewLayer* layer = NoticeNewLayer::create(msg);
    msg->release();
    check(layer != nullptr);
    layer->retain();
    layer->onEnter();
    NoticeIMGDownload* loader = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* l = dynamic_cast<NoticeIMGDownload*>(child)) loader = l;
    check(loader != nullptr);
    loader->retain();
    const std::size_t downloads = loader->getDownloads()->count();
    for (std::size_t i = 0; i < downloads; ++i) {
        engine::HttpRequest* request = engine::HttpRequest::create();
        auto* response = new engine::HttpResponse(request);
        const bool ok = (bits >> (1 + i % 7)) & 1;
        response->setSucceed(ok);
        response->setResponseCode(ok ? 200 : 404);
        if (ok) response->setResponseData(std::vector<char>(picture.begin(), picture.end()));
        loader->downloadCallBack(nullptr, response);
        response->release();
    }
    // Nothing to fetch: the downloader posts once it runs; here the board is told directly.
    if (downloads == 0) layer->waitNoticeIMGDownloadMsg(loader->getResults());
    check(layer->isLaidOut());
    std::size_t banners = 0;
    const std::string stored = folder() + "notice";
    for (engine::Node* child : layer->getContainer()->getChildren()) {
        auto* banner = dynamic_cast<BaseButton*>(child);
        if (!banner) continue;
        ++banners;
        const std::string image = banner->getImageName();
        check(image == NoticeIMGDownload::kErrorImage || image.rfind(stored, 0) == 0);
    }
    check(banners == downloads);
    check(layer->getRunningHeight() >= 0);
    noHalfFiles(folder());
    layer->onExit();
    loader->release();
    layer->release();
    engine::HttpClient::destroyInstance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = folder();
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        NoticeIMGDownload* loader = NoticeIMGDownload::create();
        check(loader != nullptr);
        const std::string path = loader->saveIMGToFile(rest.data(), rest.size(), NoticeIMGDownload::fileName(0));
        const bool picture = NoticeIMGDownload::isPicture(rest.data(), rest.size());
        check(path.empty() != picture);
        check(picture == std::filesystem::exists(dir + "notice0"));
        noHalfFiles(dir);
    } else {
        const std::size_t nul = rest.find('\0');
        board(data[0], rest.substr(0, nul), nul == std::string::npos ? std::string() : rest.substr(nul + 1));
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
