// The resource download screen against a local platform and archives: the
// list, what is skipped when already marked, the reports, the progress
// bar, the error dialogs and their one way out.
#include "legacy/ResourceMainLayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/FileTree.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "game/legacy/LegacySite.h"
#include "game/legacy/LegacyTestSupport.h"
#include "legacy/DownloadErrorDolog.h"
#include "support/FakePlatformConfig.h"
#include "support/Harness.h"
#include "support/NodeQuery.h"
#include "support/ZipWriter.h"

using testsupport::ZipEntry;

namespace {

// The list request and the reports are posted to the same path; a report is recognised by its
// "type" field.
constexpr const char* kListPath = "/platform/version/getFiles";

class ResourceMainLayerTest : public ::testing::Test {
protected:
    // The site starts first because the platform address and the archive links are both taken from
    // it. Archive a holds a single file, while b has an explicit folder entry before its file.
    void SetUp() override {
        ASSERT_TRUE(site.start());
        config = std::make_unique<testsupport::FakePlatformConfig>(h.writablePath() + "config/");
        config->pointPlatformAt(site.platformBase());
        site.putFile("a.zip", testsupport::makeZip({ZipEntry::file("a.txt", "A")}));
        site.putFile("b.zip", testsupport::makeZip({ZipEntry::folder("b/"), ZipEntry::file("b/b.txt", "B")}));
    }
    std::string tmpdir() const { return engine::FileUtils::getInstance()->getWritablePath() + "tmpdir"; }
    // Both arguments are raw JSON and go in unquoted, so a caller passes complete arrays.
    static std::string list(const std::string& files, const std::string& faqs = "[\"tip one\", \"tip two\"]") {
        return R"({"status": 1, "faqs": )" + faqs + R"(, "files": )" + files + "}";
    }
    // The id ends up in the saved mark, down_1.0.0_ plus id, while the name only forms the link.
    // The size is plain text.
    std::string file(const char* id, const char* name) const {
        return std::string(R"({"id": ")") + id + R"(", "path": ")" + site.fileUrl(name) + R"(", "size": "1.2M"})";
    }
    // The member holds a reference, so the screen can still be queried after it has taken itself
    // off the scene.
    ResourceMainLayer* open() {
        screen = ResourceMainLayer::create();
        EXPECT_NE(screen, nullptr);
        h.scene()->addChild(screen);
        return screen;
    }
    // Frames with short sleeps until pred holds.
    bool until(const std::function<bool()>& pred, int seconds = 15) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h.stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Leaving is seen by the missing parent, since the reference above keeps the object itself
    // alive.
    bool onScreen() const { return screen && screen->getParent(); }
    // The types in order of arrival, gathered since the site started, so a second run in the same
    // test adds to them.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const auto& f : site.forms(kListPath))
            if (f.has("type")) out.push_back(f.field("type"));
        return out;
    }
    DownloadErrorDolog* errorDialog() const { return testsupport::findFirstOf<DownloadErrorDolog>(h.scene()); }
    // Takes the bare id and writes the key the screen uses for version 1.0.0, whereas marked()
    // below expects the whole key.
    static void mark(const std::string& id) { engine::UserDefault::getInstance()->setBoolForKey("down_1.0.0_" + id, true); }
    static bool marked(const std::string& key) { return engine::UserDefault::getInstance()->getBoolForKey(key); }

    testsupport::Harness h;
    legacytest::LegacySite site;
    std::unique_ptr<testsupport::FakePlatformConfig> config;
    engine::RefPtr<ResourceMainLayer> screen;
};

TEST_F(ResourceMainLayerTest, EveryArchiveIsFetchedUnpackedAndMarkedThenTheScreenGoes) {
    site.setReply(kListPath, list("[" + file("a", "a.zip") + "," + file("b", "b.zip") + "]"));
    open();
    ASSERT_TRUE(until([&] { return !site.forms(kListPath).empty(); }));
    const legacytest::SiteForm first = site.forms(kListPath).front();
    // The exact list of fields also proves that the first form is the list request, as it has no
    // "type".
    EXPECT_EQ(first.fields, (std::vector<std::pair<std::string, std::string>>{{"version", "1.0.0"}, {"loginType", "112"}}));
    // The folder is emptied before the first archive.
    ASSERT_TRUE(until([&] { return screen->getCurrentIndex() == 1; }));
    EXPECT_EQ(screen->getProgressLabel()->getString(), "第1个文件下载完成,正在解压...");
    EXPECT_TRUE(marked("down_1.0.0_a"));
    ASSERT_TRUE(until([&] { return !onScreen(); }));
    // The end report leaves as the screen goes.
    ASSERT_TRUE(until([&] { return reports().size() == 2; }));
    EXPECT_EQ(reports(), (std::vector<std::string>{"1", "2"}));
    for (const auto& f : site.forms(kListPath)) {
        if (!f.has("type")) continue;
        EXPECT_EQ(f.field("version"), "1.0.0");
        EXPECT_EQ(f.field("loginType"), "112");
        EXPECT_TRUE(f.has("mac"));
    }
    EXPECT_TRUE(marked("down_1.0.0_b"));
    // Besides one mark for each archive there is one for the version as a whole, without an id.
    EXPECT_TRUE(marked("down_1.0.0"));
    // The listing is compared as a whole, so a downloaded archive left behind in the folder would
    // fail here too.
    EXPECT_EQ(legacytest::listing(tmpdir()),
              (std::map<std::string, std::string>{{"a.txt", "A"}, {"b/", ""}, {"b/b.txt", "B"}}));
}

TEST_F(ResourceMainLayerTest, MarkedArchivesAreSkippedAndTheFolderKeptUnlessTheFirstIsNew) {
    ASSERT_TRUE(engine::FileTree::makeFolder(tmpdir()));
    // A file from an earlier run, which disappears if the folder is emptied.
    std::ofstream(tmpdir() + "/kept.txt") << "kept";
    mark("a");
    site.setReply(kListPath, list("[" + file("a", "a.zip") + "," + file("b", "b.zip") + "]"));
    open();
    ASSERT_TRUE(until([&] { return !onScreen(); }));
    ASSERT_TRUE(until([&] { return reports().size() == 1; }));
    EXPECT_EQ(site.fileRequests("a.zip"), 0);
    EXPECT_EQ(site.fileRequests("b.zip"), 1);
    // Both the start report and the emptying belong to fetching the first archive; as a is marked,
    // neither happens.
    EXPECT_EQ(reports(), std::vector<std::string>{"2"}) << "no start report";
    EXPECT_EQ(legacytest::listing(tmpdir()),
              (std::map<std::string, std::string>{{"kept.txt", "kept"}, {"b/", ""}, {"b/b.txt", "B"}}));

    // All marked: nothing fetched, the end at once.
    site.setReply(kListPath, list("[" + file("a", "a.zip") + "," + file("b", "b.zip") + "]"));
    open();
    ASSERT_TRUE(until([&] { return !onScreen(); }));
    ASSERT_TRUE(until([&] { return reports().size() == 2; }));
    // Still 1 from the run before, which left b marked; the second run adds only another end
    // report.
    EXPECT_EQ(site.fileRequests("b.zip"), 1);
    EXPECT_EQ(reports(), (std::vector<std::string>{"2", "2"}));
}

TEST_F(ResourceMainLayerTest, ABadListOpensTheErrorWhoseButtonEndsTheProgram) {
    // Text that is not JSON, a status of 0 with an otherwise valid list, and an empty body all
    // have to lead to the same dialog.
    for (const char* reply : {"<html>not json</html>", R"({"status": 0, "files": []})", ""}) {
        SCOPED_TRACE(reply);
        site.setReply(kListPath, reply);
        open();
        ASSERT_TRUE(until([&] { return errorDialog() != nullptr; }));
        EXPECT_NE(testsupport::findByText(errorDialog(), "获取资源下载地址出错"), nullptr);
        // Without a close button the dialog cannot be dismissed, so its one button is the only way
        // on.
        EXPECT_EQ(errorDialog()->getCloseButton(), nullptr);
        EXPECT_EQ(errorDialog()->getTouchPriority(), TouchPriority::kSystemDialog);
        // Tried on the last reply only, because the button ends the director and the earlier
        // passes still need it running.
        if (std::string(reply).empty()) {
            EXPECT_FALSE(engine::Director::getInstance()->isEnded());
            h.stepFrames(1);
            ASSERT_TRUE(h.tapNode(errorDialog()->getButton()));
            EXPECT_TRUE(engine::Director::getInstance()->isEnded());
        }
        // errorDialog() searches the whole scene, so a dialog left over would satisfy the next
        // pass before its own reply had arrived.
        errorDialog()->removeFromParentAndCleanup(true);
        screen->removeFromParentAndCleanup(true);
    }
    // Three openings make three list requests; a report would use the same path and raise the
    // count.
    EXPECT_TRUE(site.forms("/platform/version/getFiles").size() == 3u) << "no report after a bad list";
}

TEST_F(ResourceMainLayerTest, ProgressTextsBarAndErrorCodes) {
    open();
    h.stepFrames(1);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    const float w = 320, h2 = 480;
    // The bar is 280 wide at 100 percent and at least 5: 50 gives 140, while 1 gives 2.8 and is
    // raised to 5. The values 101, -1 and "x" are taken as 0.
    for (const auto& [text, percent, bar] : std::vector<std::tuple<const char*, int, float>>{
             {"50", 50, 140}, {"101", 0, 5}, {"-1", 0, 5}, {"1", 1, 5}, {"100", 100, 280}, {"x", 0, 5}}) {
        SCOPED_TRACE(text);
        nc->postNotification(ResourceDownLoadLayer::kPercentMsg, engine::String::create(text));
        // No list has been handled, so the count reads file 1 of 0 and the size is blank.
        EXPECT_EQ(screen->getProgressLabel()->getString(),
                  "正在加载资源(1/0),大小:,进度:" + std::to_string(percent) + "%");
        EXPECT_FLOAT_EQ(screen->getBar()->getContentSize().width, bar);
        EXPECT_TRUE(screen->getBar()->isVisible());
        // The glow sits at the bar's right end: the bar starts at 160 - 140 = 20, so 50 percent
        // puts it at 160 and 100 percent at 300.
        EXPECT_FLOAT_EQ(screen->getGlow()->getPositionX(), w / 2 - 140 + bar);
        EXPECT_FLOAT_EQ(screen->getGlow()->getPositionY(), h2 / 2 - 180);
    }
    for (const auto& [code, text] : std::vector<std::pair<const char*, const char*>>{
             {"0", "无法连接到资源服务器，请检查你的网络设置"}, {"1", "无法解压资源包，请重新下载"}, {"2", "创建资源文件夹失败"}}) {
        nc->postNotification(ResourceDownLoadLayer::kErrorMsg, engine::String::create(code));
        ASSERT_NE(errorDialog(), nullptr) << code;
        EXPECT_NE(testsupport::findByText(errorDialog(), text), nullptr) << code;
        // Removed so that the next code is checked against its own dialog, and so that code 3 can
        // be seen to open none.
        errorDialog()->removeFromParentAndCleanup(true);
    }
    nc->postNotification(ResourceDownLoadLayer::kErrorMsg, engine::String::create("3"));
    EXPECT_EQ(errorDialog(), nullptr);
}

TEST_F(ResourceMainLayerTest, TipsTurnEveryFiveSecondsAndAnUnknownSettingAsksNothing) {
    // The stalled download keeps the screen open; a finished one would close it before the tips
    // had gone round.
    site.putFile("slow.zip", testsupport::makeZip({ZipEntry::file("s", std::string(1000, 's'))}),
                 legacytest::LegacySite::Mode::Stall);
    site.setReply(kListPath, list("[" + file("s", "slow.zip") + "]"));
    open();
    // Once the archive is requested the list has been read, and the tips with it.
    ASSERT_TRUE(until([&] { return site.fileRequests("slow.zip") == 1; }));
    EXPECT_EQ(screen->getTipsLabel()->getString(), "");
    h.step(5.0f);
    EXPECT_EQ(screen->getTipsLabel()->getString(), "tip one");
    h.step(5.0f);
    EXPECT_EQ(screen->getTipsLabel()->getString(), "tip two");
    h.step(5.0f);
    // With two tips the third turn starts again at the first.
    EXPECT_EQ(screen->getTipsLabel()->getString(), "tip one");
    // The worker ends with the screen.
    site.releaseStalls();
    screen->removeFromParentAndCleanup(true);
    screen = nullptr;

    config->setSetting(testsupport::FakePlatformConfig::Setting::Unknown);
    const std::size_t asked = site.forms().size();
    open();
    // The program ends while the screen is being opened, before a single frame has run.
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    h.stepFrames(30);
    // Forms to any path are counted, so neither a list request nor a report may have gone out in
    // those 30 frames.
    EXPECT_EQ(site.forms().size(), asked);
}

} // namespace
