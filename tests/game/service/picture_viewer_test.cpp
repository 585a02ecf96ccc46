// The picture viewer: slides in and out, ignores taps while moving, fills
// the window, and closes at once on bytes it cannot show.
#include "service/FullScreenImageLayer.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "game/service/ServiceTestSupport.h"

namespace servicetest {
namespace {

// Drives the viewer directly with picture bytes, and through the centre's show-picture message
// with a file path. A viewer reports its start and end by posted messages and ends by leaving the
// scene, so the tests read message counts and its parent rather than any return value.
class PictureViewerTest : public ServiceTest {
protected:
    // The viewer joins the scene before it gets its bytes: it may close itself inside
    // createSpriteByData, and its absence afterwards proves something only if it was there before.
    // Callers may pass a temporary string, which is gone once open() has returned, so the viewer
    // must not read the bytes later.
    FullScreenImageLayer* open(const std::string& bytes) {
        FullScreenImageLayer* viewer = keep(FullScreenImageLayer::create());
        EXPECT_NE(viewer, nullptr);
        SocketDataAndLoad::Instance()->addChild(viewer, ServiceMainLayer::kViewerZOrder);
        viewer->createSpriteByData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        return viewer;
    }
    bool onScene(engine::Node* n) const { return n->getParent() == SocketDataAndLoad::Instance(); }
};

TEST_F(PictureViewerTest, SlidesInFillingTheWindowAndOutAfterATap) {
    // A button in the middle of the window, under every tap of this test; its opener's empty event
    // list shows that the viewer let nothing through.
    BaseButton* below = BaseButton::create("below.png", false);
    testsupport::Opener* opener = keep(testsupport::Opener::create());
    below->setTouchEvent(opener, event_selector(testsupport::Opener::onEvent));
    below->setPosition(160, 240);
    hub->addChild(below);

    // 4 x 6 pixels, 2 x 3 points: stretched to 320 x 480 whatever its shape.
    FullScreenImageLayer* viewer = open(pngBytes(4, 6));
    engine::Sprite* picture = viewer->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(postedCount(FullScreenImageLayer::kEnterMsg), 1);
    // With the anchor on its top edge, y 0 hides the picture just below the window and y 480 makes
    // it fill the window.
    EXPECT_EQ(picture->getAnchorPoint(), engine::Point(0.5f, 1));
    EXPECT_EQ(picture->getPosition(), engine::Point(160, 0));
    // 320 / 2 and 480 / 3 both give 160; the axes agree only because this picture happens to have
    // the window's 2:3 shape.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 160);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 160);
    EXPECT_TRUE(viewer->isMoving());

    // A tap while it slides in does nothing, and nothing below hears it.
    harness().step(0.5f);
    harness().tap(engine::Point(160, 240));
    // 1.1 seconds after opening the slide is over. Had the tap counted, the viewer would now be
    // leaving or gone.
    harness().step(0.6f);
    EXPECT_FALSE(viewer->isMoving());
    EXPECT_EQ(picture->getPosition(), engine::Point(160, 480));
    EXPECT_TRUE(onScene(viewer));
    EXPECT_TRUE(opener->events.empty());

    // A tap once it is up slides it out; a second tap during that does nothing.
    harness().tap(engine::Point(160, 240));
    harness().step(0.5f);
    harness().tap(engine::Point(160, 240));
    EXPECT_TRUE(onScene(viewer));
    harness().step(0.6f);
    EXPECT_FALSE(onScene(viewer));
    // Exactly one exit message, so the second tap did not start another exit.
    EXPECT_EQ(postedCount(FullScreenImageLayer::kExitMsg), 1);
    EXPECT_TRUE(opener->events.empty());
}

TEST_F(PictureViewerTest, BytesItCannotShowCloseItAtOnce) {
    const std::string png = pngBytes();
    // Nothing, text, a PNG cut in half, and a whole PNG followed by enough zeros to exceed the
    // size limit. The last one begins with a valid picture, so its length is what must get it
    // refused.
    const std::string cases[] = {
        std::string(),
        "<html>not a picture</html>",
        png.substr(0, png.size() / 2),
        png + std::string(Service::kMaxPictureBytes, '\0'),
    };
    // Message counts run on through the whole test, so each case must add exactly one exit.
    int exits = 0;
    for (const std::string& bytes : cases) {
        FullScreenImageLayer* viewer = open(bytes);
        EXPECT_FALSE(onScene(viewer)) << bytes.size();
        EXPECT_EQ(postedCount(FullScreenImageLayer::kExitMsg), ++exits);
    }
    EXPECT_EQ(postedCount(FullScreenImageLayer::kEnterMsg), 0);
    FullScreenImageLayer* viewer = keep(FullScreenImageLayer::create());
    SocketDataAndLoad::Instance()->addChild(viewer);
    // An empty string still has a non-null data(), so a null pointer with a length needs its own
    // call.
    viewer->createSpriteByData(nullptr, 10);
    EXPECT_FALSE(onScene(viewer));
}

TEST_F(PictureViewerTest, TheCentreOpensAViewerPerPictureNamedAndNoneForABadFile) {
    ServiceMainLayer* centre = ServiceMainLayer::create();
    // The centre acts on the message only while it is on the scene, as the last step shows. Its
    // category request is not waited for, since nothing here depends on it.
    MainMenuLayer::addLayer(centre, true);
    const std::string path = harness().writablePath() + "tmpfile";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeToFile(path, pngBytes(6, 4)));
    auto* nc = engine::NotificationCenter::getInstance();
    // The same path twice gives two viewers; a repeated message is not dropped.
    nc->postNotification(ServiceMainLayer::kShowPictureMsg, engine::String::create(path));
    nc->postNotification(ServiceMainLayer::kShowPictureMsg, engine::String::create(path));
    auto viewers = testsupport::findAllByType(SocketDataAndLoad::Instance(), "FullScreenImageLayer");
    ASSERT_EQ(viewers.size(), 2u);
    EXPECT_EQ(viewers[0]->getZOrder(), ServiceMainLayer::kViewerZOrder);
    // The later one lies above the earlier one.
    const auto& children = SocketDataAndLoad::Instance()->getChildren();
    EXPECT_LT(std::find(children.begin(), children.end(), viewers[0]),
              std::find(children.begin(), children.end(), viewers[1]));
    EXPECT_TRUE(harness().logContains("---*** 查看图片的路径为:" + path + " ***---"));

    nc->postNotification(ServiceMainLayer::kShowPictureMsg, engine::String::create(path + ".missing"));
    EXPECT_EQ(testsupport::findAllByType(SocketDataAndLoad::Instance(), "FullScreenImageLayer").size(), 2u);

    // Off the scene the centre opens nothing.
    MainMenuLayer::removeLayer(centre);
    // The very path that worked above; the two viewers still counted are the earlier ones, which
    // nobody has closed.
    nc->postNotification(ServiceMainLayer::kShowPictureMsg, engine::String::create(path));
    EXPECT_EQ(testsupport::findAllByType(SocketDataAndLoad::Instance(), "FullScreenImageLayer").size(), 2u);
}

} // namespace
} // namespace servicetest
