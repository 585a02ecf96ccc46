// Menu items of picture files: the pictures by state, a tap that activates
// the item, and no item without its normal picture.
#include "engine/menu/MenuItemImage.h"

#include <gtest/gtest.h>

#include "engine/menu/Menu.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Sprite.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class Target : public Ref {
public:
    void onItem(Ref*) { ++activated; }
    int activated = 0;
};

TEST(MenuItemImageTest, ShowsItsPicturesByStateAndActivatesOnATap) {
    testsupport::Harness h;
    Target target;
    // The empty third name stands for no disabled picture, which leaves getDisabledImage() null.
    MenuItemImage* item = MenuItemImage::create("CloseNormal.png", "CloseSelected.png", "", &target,
                                                menu_selector(Target::onItem));
    ASSERT_NE(item, nullptr);
    auto* normal = dynamic_cast<Sprite*>(item->getNormalImage());
    auto* selected = dynamic_cast<Sprite*>(item->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(normal->getImageName(), "CloseNormal.png");
    EXPECT_EQ(selected->getImageName(), "CloseSelected.png");
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), normal->getContentSize());

    item->setPosition(300, 20);
    h.scene()->addChild(Menu::createWithItem(item));
    // Press and release are separate calls, so the swap to the selected picture can be seen while
    // the finger is still down.
    const int finger = h.press(Point(300, 20));
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    h.release(finger);
    EXPECT_EQ(target.activated, 1);
    EXPECT_TRUE(normal->isVisible());
    // The target is a local declared after the harness, so it is destroyed first. The menu leaves
    // the scene here, before its item's target is gone.
    h.scene()->removeAllChildrenWithCleanup(true);
}

TEST(MenuItemImageTest, NoItemWithoutItsNormalPicture) {
    testsupport::Harness h;
    // With placeholders off nothing stands in for a missing file, so an unknown name and an empty
    // one both leave the item without a normal picture, and create returns null.
    PlaceholderFactory::setEnabled(false);
    EXPECT_EQ(MenuItemImage::create("no-such.png", "", nullptr, nullptr), nullptr);
    EXPECT_EQ(MenuItemImage::create("", "", nullptr, nullptr), nullptr);
}

} // namespace
