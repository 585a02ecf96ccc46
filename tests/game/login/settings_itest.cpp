// The settings page from the home screen: its rows, the sound and push
// switches, the log-out back to a fresh login screen, and the gift code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/BaseDialogLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/views/EditBox.h"
#include "login/ExchangeGiftLayer.h"
#include "login/SettingLayer.h"
#include "login/SettingLayerPlus.h"
#include "ui/BaseButton.h"
#include "Login2Fixture.h"

using login2test::Login2Test;

namespace {

// Brings the player from the login to the home screen and opens pages through the home screen's
// own entry, so a test works on pages built the way a player gets them. The openers write
// giftCardOpen and openPush into the player data first, and the pages follow these values.
class SettingsTest : public Login2Test {
protected:
    void SetUp() override {
        Login2Test::SetUp();
        // The page's backdrop at a real picture's size, so that every row is on screen.
        engine::ImageSizeManifest::shared().setSize("MainView/0030_0000.jpg", engine::Size(290, 380));
        ASSERT_TRUE(enterRoad(0));
        // Both conditions matter: openSettings goes through the home screen, and a login layer
        // still up would mean the change of screens is not finished.
        ASSERT_TRUE(stepUntil([] { return MainMenuLayer::existing() && !LoginBackLayer::isExistInstance(); }));
        // The head bar's first requests get no answer here.
        drainCommands();
        // The drained requests get no reply that would end their wait, so the lock is let go by
        // hand; -1 is the id that stands for no lock.
        SocketDataAndLoad::unlockMsg(-1);
        // An empty object, so that a test does not see player values left by the login.
        GlobalData::Instance()->playerData = Json::Value(Json::objectValue);
    }
    // The settings page through the home screen's settings entry.
    SettingLayer* openSettings(int giftCardOpen, int openPush = 0) {
        // Written before the entry is pressed, because the page lays out its rows from
        // giftCardOpen while it opens.
        GlobalData::Instance()->playerData["giftCardOpen"] = giftCardOpen;
        GlobalData::Instance()->playerData["openPush"] = openPush;
        BaseButton* entry = BaseButton::create();
        // The handler tells the entries apart by id, so a bare button with the id 7 does for the
        // real one.
        entry->setID(7);
        GameMainLayer::getInstance()->sendUserInit(entry, BaseButton::kButtonEvent);
        harness().stepFrames(2);
        // Null when another layer, or none, is on top; callers assert on the result before using
        // it.
        return dynamic_cast<SettingLayer*>(MainMenuLayer::getTopLayer());
    }
    // The row buttons of the page, by id.
    BaseButton* row(SettingLayer* page, int id) {
        for (engine::Node* n : testsupport::findAllByType(page->getRowHolder(), "BaseButton")) {
            auto* b = static_cast<BaseButton*>(n);
            // The id alone is not enough to pick a row. The button must also have no tag, no name
            // label and a picture whose name starts with "0030_", which passes over other buttons
            // inside the strips.
            if (b->getID() == id && b->getTag() == engine::kNodeTagInvalid && b->getBtnName() == nullptr &&
                b->getImageName().rfind("0030_", 0) == 0)
                return b;
        }
        return nullptr;
    }
    // Gift codes stay off here, as the sound row is there either way. Null means that one of the
    // steps failed: the page, the tap or the new top layer.
    SettingLayerPlus* openSoundPage(int openPush = 0) {
        SettingLayer* page = openSettings(0, openPush);
        if (!page || !tap(row(page, SettingLayer::kRowSound))) return nullptr;
        return dynamic_cast<SettingLayerPlus*>(MainMenuLayer::getTopLayer());
    }
    // A missing button or label gives "?", so a test fails on a readable comparison instead of a
    // null pointer.
    static std::string label(BaseButton* b) { return b && b->getBtnName() ? b->getBtnName()->getString() : "?"; }
    static int stored(const char* key) {
        // What a restart would read.
        engine::UserDefault::destroyInstance();
        return engine::UserDefault::getInstance()->getIntegerForKey(key, -1);
    }
};

} // namespace

TEST_F(SettingsTest, RowsDependOnGiftCodesAndOpeningResetsTheGuideStep) {
    struct Case {
        int giftCardOpen;
        std::vector<int> ids;
        float spacing;
    } cases[] = {{0, {0, 1, 2}, 120}, {1, {0, 1, 2, 3}, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.giftCardOpen);
        // Any step other than 0 would do: it shows that opening the page is what resets it.
        GlobalData::Instance()->setguideStep(4);
        SettingLayer* page = openSettings(c.giftCardOpen);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GlobalData::Instance()->getguideStep(), 0);
        const std::vector<engine::Node*> strips = page->getRowHolder()->getChildren();
        ASSERT_EQ(strips.size(), c.ids.size());
        // The first row lies 70 below the top of the holder. Three rows at 120 and four rows at 80
        // both put the last one 240 below the first.
        const float top = page->getRowHolder()->getContentSize().height - 70;
        for (std::size_t i = 0; i < strips.size(); ++i) {
            EXPECT_FLOAT_EQ(strips[i]->getPositionY(), top - static_cast<float>(i) * c.spacing);
            EXPECT_NE(row(page, c.ids[i]), nullptr);
        }
        // Taken away before the next case, so that the top layer found then is the new page with
        // its own rows.
        MainMenuLayer::removeLayer(page);
    }
}

TEST_F(SettingsTest, SoundSwitchesPersistAndSetTheVolumes) {
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    // The stored values mean the reverse of what one may expect: 1 is off and 0 is on. It is set
    // before the page opens, so the effects button starts as off.
    engine::UserDefault::getInstance()->setIntegerForKey("effectMusic", 1);
    SettingLayerPlus* page = openSoundPage();
    ASSERT_NE(page, nullptr);
    // The sound page takes the place of the settings page and does not lie on top of it.
    EXPECT_EQ(find<SettingLayer>(), nullptr);
    BaseButton* music = page->getButton(SettingLayerPlus::kMusicId);
    BaseButton* effects = page->getButton(SettingLayerPlus::kEffectId);
    EXPECT_EQ(label(music), "已开启");
    EXPECT_EQ(label(effects), "已关闭");

    ASSERT_TRUE(tap(music));
    EXPECT_EQ(label(music), "已关闭");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(stored("bgMusic"), 1);
    ASSERT_TRUE(tap(music));
    EXPECT_EQ(label(music), "已开启");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(stored("bgMusic"), 0);

    // Silenced first, so that the 1.0 checked below must come from the tap.
    audio->setEffectsVolume(0.0f);
    ASSERT_TRUE(tap(effects));
    EXPECT_EQ(label(effects), "已开启");
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_EQ(stored("effectMusic"), 0);
}

TEST_F(SettingsTest, ThePushSwitchFollowsOnlyASuccessfulReply) {
    SettingLayerPlus* page = openSoundPage(1);
    ASSERT_NE(page, nullptr);
    BaseButton* push = page->getButton(SettingLayerPlus::kPushId);
    EXPECT_EQ(label(push), "已开启");

    ASSERT_TRUE(tap(push));
    auto command = expectCommand(SettingLayerPlus::kPushMsg);
    ASSERT_TRUE(command);
    // The argument is the state wanted, not the present one: the switch is on, so "0" goes out.
    EXPECT_EQ(command->args, std::vector<std::string>{"0"});
    // The label waits for the reply and does not change at the tap.
    EXPECT_EQ(label(push), "已开启");
    // The reply carries openPush 0 but status 0 as well, so the page keeps its state 1.
    answer(SettingLayerPlus::kPushMsg, R"({"m": {"status": 0, "openPush": 0}})");
    EXPECT_EQ(label(push), "已开启");
    EXPECT_EQ(page->getPushState(), 1);

    ASSERT_TRUE(tap(push));
    ASSERT_TRUE(expectCommand(SettingLayerPlus::kPushMsg));
    answer(SettingLayerPlus::kPushMsg, R"({"m": {"status": 1, "openPush": 0}})");
    EXPECT_EQ(label(push), "已关闭");
    EXPECT_EQ(page->getPushState(), 0);
    // The player data is not written back: a new page starts from it again.
    EXPECT_EQ(GlobalData::Instance()->playerData["openPush"].asInt(), 1);

    // The page now works from its own state 0 and asks for "1". Had it read the player data, which
    // still says 1, it would send "0" again.
    ASSERT_TRUE(tap(push));
    command = expectCommand(SettingLayerPlus::kPushMsg);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->args, std::vector<std::string>{"1"});
}

TEST_F(SettingsTest, TheAccountNameIsCutOrShownAsGuest) {
    struct Case {
        const char* uname;
        const char* shown;
    } cases[] = {{"", "游客"}, {"孔明", "孔明"}, {"一二三四五六七八九十", "一二三四五六..."}};
    // Ten characters become the first six and three dots. The cut counts characters, since one of
    // these takes three bytes in UTF-8. An empty name shows the guest text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uname);
        // Stored before the page is created, because the label is filled in during create; the
        // page is not even added to a screen here.
        engine::UserDefault::getInstance()->setStringForKey("uname", c.uname);
        SettingLayerPlus* page = SettingLayerPlus::create();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getAccountLabel()->getString(), c.shown);
    }
}

TEST_F(SettingsTest, LogOutGoesBackToAFreshLoginScreenLeavingNothingRegistered) {
    SettingLayerPlus* page = openSoundPage();
    ASSERT_NE(page, nullptr);
    javaCalls();
    ASSERT_TRUE(tap(page->getButton(SettingLayerPlus::kLogoutId)));
    harness().stepFrames(2);
    EXPECT_EQ(MainMenuLayer::existing(), nullptr);
    engine::Layer* main = GameLayerManager::getMainLayer();
    // A single child, the login layer, shows that the home screen went away with all the pages on
    // it.
    ASSERT_EQ(main->getChildrenCount(), 1u);
    EXPECT_EQ(main->getChildren()[0], loginBack());
    EXPECT_EQ(find<SettingLayerPlus>(), nullptr);
    // A handler left behind would let a late reply reach a layer that is gone.
    for (int id : {SettingLayerPlus::kPushMsg, ExchangeGiftLayer::kExchangeMsg, SettingLayer::kNoticeBoardMsg}) {
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    }
    EXPECT_NE(javaCalls().find("logout()"), std::string::npos);
    // The fresh login screen asks for the server list again.
    EXPECT_TRUE(waitForList());
}

TEST_F(SettingsTest, TheGiftCodeGoesAsTypedAndTheAnswerIsAToast) {
    SettingLayer* page = openSettings(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(row(page, SettingLayer::kRowGiftCode)));
    auto* dialog = find<ExchangeGiftLayer>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), page);

    clearToasts();
    ASSERT_TRUE(tap(dialog->getExchangeButton()));
    EXPECT_TRUE(toasted("请输入礼品兑换码"));
    EXPECT_TRUE(drainCommands().empty());
    // A toast takes the touches while it is up, so the next tap has to wait for it.
    waitToastsGone();

    // The spaces at both ends must arrive unchanged, as the code is sent without trimming.
    dialog->getCodeBox()->setText(" AB-12 ");
    ASSERT_TRUE(tap(dialog->getExchangeButton()));
    auto command = expectCommand(ExchangeGiftLayer::kExchangeMsg);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->args, std::vector<std::string>{" AB-12 "});
    // The box is emptied on sending, before the answer is known.
    EXPECT_EQ(dialog->getCodeBox()->getText(), "");
    answer(ExchangeGiftLayer::kExchangeMsg, R"({"m": {"message": "兑换成功，请查收邮件"}})");
    EXPECT_TRUE(toasted("兑换成功，请查收邮件"));
    EXPECT_EQ(find<ExchangeGiftLayer>(), dialog);

    // The dialog stays open after an answer. The close-all notice removes it at once, and its
    // reply handler goes with it.
    engine::NotificationCenter::getInstance()->postNotification(BaseDialogLayer::kCloseAllMsg);
    EXPECT_EQ(find<ExchangeGiftLayer>(), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(ExchangeGiftLayer::kExchangeMsg), nullptr);
}

TEST_F(SettingsTest, TheNoticeRowAsksForTheNoticeBoard) {
    SettingLayer* page = openSettings(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(row(page, SettingLayer::kRowNotice)));
    auto command = expectCommand(SettingLayer::kNoticeBoardMsg);
    ASSERT_TRUE(command);
    // The row sends its request and leaves the page where it is.
    EXPECT_EQ(find<SettingLayer>(), page);
}
