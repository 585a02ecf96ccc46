#pragma once
// Tests of the customer-service centre: OfflineHubTest's hub scene (fixed
// text metrics, placeholders, commands recorded) with the player 1024, local
// time in UTC, and - for the integration tests - a fake service site whose
// address is the user default "url" and whose pictures are the setting
// "serviceImageBase".

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "base/GlobalData.h"
#include "engine/base/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/sprites/Sprite.h"
#include "support/OfflineHubTest.h"
#include "platform/PlatformSettings.h"
#include "service/Service.h"
#include "service/ServiceMainLayer.h"
#include "support/FakeServiceSite.h"
#include "support/NodeQuery.h"

namespace servicetest {

// A small picture of w x h pixels in PNG.
inline std::string pngBytes(int w = 4, int h = 6) {
    engine::Image image;
    image.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, engine::Color4B(static_cast<uint8_t>(40 * x), 90, 200, 255));
    std::vector<uint8_t> out;
    image.encodePng(out);
    return std::string(out.begin(), out.end());
}

// A PNG of exactly `size` bytes (at least 100): a small picture padded with
// a private chunk that decoders skip.
inline std::string pngOfSize(std::size_t size, int w = 4, int h = 6) {
    const std::string png = pngBytes(w, h);
    const std::size_t afterHeader = 8 + 25;  // the signature and the IHDR chunk
    if (size < png.size() + 12) return png;
    const std::string type = "prVt";
    const std::string data(size - png.size() - 12, 'p');
    std::string chunk;
    const auto put32 = [&chunk](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    put32(static_cast<uint32_t>(data.size()));
    chunk += type + data;
    const std::string crcInput = type + data;
    put32(static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(crcInput.data()),
                                      static_cast<uInt>(crcInput.size()))));
    return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

// Replies of the site, as JSON text.
inline std::string categoriesReply(int n) {
    std::string list;
    for (int i = 0; i < n; ++i)
        list += (i ? "," : "") + std::string(R"({"Id": )") + std::to_string(i + 1) + R"(, "name": "类别)" +
                std::to_string(i + 1) + R"(", "count": 1, "sort_id": )" + std::to_string(i) + "}";
    return R"({"r": 1, "m": [)" + list + "]}";
}
inline std::string questionsReply(int n, int firstId = 100) {
    std::string list;
    for (int i = 0; i < n; ++i)
        list += (i ? "," : "") + std::string(R"({"Id": )") + std::to_string(firstId + i) + R"(, "kind_id": 1, "question": "问题)" +
                std::to_string(firstId + i) + R"("})";
    return R"({"r": 1, "m": {"list": [)" + list + "]}}";
}

class ServiceTest : public testsupport::OfflineHubTest {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        startHubScene();
        GlobalData::setUserId(1024);
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        PlatformSettings::getInstance()->reset();
        if (m_siteStarted) site.stop();
        OfflineHubTest::TearDown();
    }

    // The fake site, as the server list and the settings would name it.
    void startSite() {
        ASSERT_TRUE(site.start());
        m_siteStarted = true;
        engine::UserDefault::getInstance()->setStringForKey("url", site.baseUrl());
        ASSERT_TRUE(PlatformSettings::getInstance()->overrideFromText(
            R"({"serviceImageBase": ")" + site.pictureBase() + R"("})"));
    }

    // Frames (with a little real time each, for the HTTP worker) until
    // done() holds; false after the seconds of real time.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness().stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static bool formLocked() { return SocketDataAndLoad::Instance()->getLockedId() == Service::kFormLockId; }
    // The nth request of the route has come and its reply has been handled.
    bool replied(const std::string& route, std::size_t n = 1) {
        return site.waitForRequests(route, n) && pumpUntil([] { return !formLocked(); }) &&
               (harness().stepFrames(1), true);
    }

    // The centre pushed on the hub, its categories answered.
    ServiceMainLayer* openCentre(int categories = 5) {
        site.setReply("faq/faqCategoryList", categoriesReply(categories));
        ServiceMainLayer* centre = ServiceMainLayer::create();
        EXPECT_NE(centre, nullptr);
        if (!centre) return nullptr;
        MainMenuLayer::addLayer(centre, true);
        EXPECT_TRUE(replied("faq/faqCategoryList"));
        return centre;
    }

    // A tap on a node once its deferred touch registration applied.
    bool tap(const engine::Node* node) {
        harness().stepFrames(1);
        const bool ok = harness().tapNode(node);
        harness().stepFrames(1);
        return ok;
    }
    // Toasts swallow touches while they show.
    void waitToastsGone() { harness().step(3.0f); }
    bool hasToast(const std::string& text) const {
        for (const std::string& t : toasts())
            if (t == text) return true;
        return false;
    }

    testsupport::FakeServiceSite site;

private:
    bool m_siteStarted = false;
};

} // namespace servicetest
