// The guest reset of the server screen and the publisher-account dialogs
// against a local account site: their forms, their text-code replies and
// what a success keeps on the device.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/views/EditBox.h"
#include "login/AccountSite.h"
#include "login/BindLayer.h"
#include "login/LoginBackLayer.h"
#include "login/LoginLayer.h"
#include "login/MoreAccountBar.h"
#include "login/MoreAccountLayer.h"
#include "login/RecoverAccountNoticeLayer.h"
#include "login/RegisterLayer.h"
#include "login/SelectServerLayer.h"
#include "support/FakePlatform.h"
#include "support/FakePlatformFixture.h"
#include "support/HttpTestServer.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

using testsupport::FakePlatformTest;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One post as the site received it. The fields are decoded and keep their order, so comparing them
// with an expected list checks the order of the form as well as its values.
struct SiteRequest {
    std::string path;
    Fields fields;
};

// The account site: the login host under /login/, the main host under /main/.
class AccountSite_ {
public:
    // Registers one shared handler for the four paths before the server starts listening. It
    // captures this, so the object has to stay in place while the server runs.
    bool start() {
        for (const char* path : {"/login/mobile/iphone/user/login.php", "/login/mobile/iphone/user/reg.php",
                                 "/login/mobile/iphone/user/bind.php", "/main/mobile/iphone/user/getAccount.php"}) {
            server.server().Post(path, [this](const httplib::Request& req, httplib::Response& res) {
                // Handlers run on the server's threads while the test thread sets replies and
                // takes requests, so both sides go through this mutex.
                std::lock_guard<std::mutex> lock(mutex);
                SiteRequest r{req.path, {}};
                std::stringstream body(req.body);
                std::string pair;
                // Splits the form at each ampersand, then at the first equals sign. A part without
                // one becomes a name with an empty value: a=1&b gives (a, 1) and (b, empty).
                while (std::getline(body, pair, '&')) {
                    const auto eq = pair.find('=');
                    r.fields.emplace_back(testsupport::formDecode(pair.substr(0, eq)),
                                          eq == std::string::npos ? "" : testsupport::formDecode(pair.substr(eq + 1)));
                }
                // Recorded before the reply is chosen, so a post answered with an error status is
                // counted like the others.
                requests.push_back(r);
                auto it = replies.find(req.path);
                // This marker is never sent as text: it turns the answer into an HTTP 500.
                if (it != replies.end() && it->second == "<500>") {
                    res.status = 500;
                    return;
                }
                // A path with no prepared reply still answers normally instead of failing the
                // connection.
                res.set_content(it == replies.end() ? "" : it->second, "text/plain");
            });
        }
        return server.start();
    }
    // The reply stays in force for later posts to the path until it is replaced.
    void setReply(const std::string& path, const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[path] = text;
    }
    // Hands over the requests and empties the list in one locked step, so each is reported once.
    // Callers that poll must collect the results themselves.
    std::vector<SiteRequest> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<SiteRequest> out;
        out.swap(requests);
        return out;
    }

    testsupport::HttpTestServer server;
    std::mutex mutex;
    std::map<std::string, std::string> replies;
    std::vector<SiteRequest> requests;
};

// The first path segment shows which of the two configured hosts was addressed, since one local
// server plays both.
const char* kLoginPath = "/login/mobile/iphone/user/login.php";
const char* kRegisterPath = "/login/mobile/iphone/user/reg.php";
const char* kBindPath = "/login/mobile/iphone/user/bind.php";
const char* kLookupPath = "/main/mobile/iphone/user/getAccount.php";

// Runs the dialogs over the real server screen. SetUp points both account hosts at the local site
// and waits for the server list; a test then opens a dialog, fills its boxes and presses a button
// through submit(), which returns the forms the site received. Toasts, stored values and the game
// link's queue show what the reply led to.
class AccountDialogsTest : public FakePlatformTest {
protected:
    bool gameScreens() const override { return true; }
    void SetUp() override {
        FakePlatformTest::SetUp();
        // The drop-down's pictures at a real size, so that rows and their delete buttons sit apart.
        engine::ImageSizeManifest::shared().setSize(MoreAccountLayer::kImage, engine::Size(200, 120));
        engine::ImageSizeManifest::shared().setSize(MoreAccountBar::kImage, engine::Size(180, 22));
        // Passwords go through the shell's own key store in the JVM.
        ASSERT_FALSE(useShellKeyStore().empty());
        ASSERT_TRUE(site.start());
        // Both bases are built from the running server's address, so this follows its start and
        // comes before a dialog can post.
        ASSERT_TRUE(config().overrideSettings(R"({"accountSiteLoginBase": ")" + site.server.url("/login/") +
                                              R"(", "accountSiteMainBase": ")" + site.server.url("/main/") + "\"}"));
        ASSERT_TRUE(waitForList());
    }
    void TearDown() override {
        FakePlatformTest::TearDown();
        // The handlers use the site's mutex and containers, which are destroyed before its server
        // member, so the server is stopped while they still exist.
        site.server.stop();
    }

    SelectServerLayer* servers() const { return testsupport::findFirstOf<SelectServerLayer>(scene()); }
    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
    bool waitForList() {
        return stepUntil([this] {
            SelectServerLayer* s = servers();
            // The screen may be missing while it is being rebuilt, hence the null check. Waiting
            // for the lock and the platform requests as well keeps start-up traffic from mixing
            // with what a test does next.
            return s && s->isListShown() && link()->getLockedId() == -1 && platform().inFlight() == 0;
        });
    }
    LoginBackLayer* loginBack() const { return LoginBackLayer::liveInstance(); }
    template <class T>
    T* find() const {
        return testsupport::findFirstOf<T>(scene());
    }
    // Opens a dialog the way the server screen's buttons would.
    template <class T>
    T* openFromServerScreen(int id) {
        // A bare button carrying just the id goes straight to the handler, so no touch or picture
        // is involved. The tests use id 1 for log-in, 3 for binding and 4 for registration. The
        // result is null if the dialog did not open.
        BaseButton* b = BaseButton::create();
        b->setID(id);
        servers()->pressBtn(b, BaseButton::kButtonEvent);
        harness().stepFrames(2);
        return find<T>();
    }
    // The server screen's "恢复账号" bar (the start button shares its id).
    BaseButton* recoverBar() const {
        for (engine::Node* n : testsupport::findAllByType(servers(), "BaseButton")) {
            auto* b = static_cast<BaseButton*>(n);
            // The id alone would also match the start button, so the tag rules that one out.
            if (b->getID() == SelectServerLayer::kRecoverAccountId && b->getTag() != SelectServerLayer::kStartButtonTag)
                return b;
        }
        return nullptr;
    }
    // The bind dialog from the server screen, filled in; the site will bind.
    BindLayer* filledBindDialog(bool fromSettings) {
        auto* dialog = openFromServerScreen<BindLayer>(3);
        if (!dialog) return nullptr;
        // Marks the dialog as opened from the settings, which changes what a success does: the
        // log-in dialog follows and no 12001 is queued.
        if (fromSettings) dialog->setIsShow(true);
        dialog->getMailBox()->setText("me@x.y");
        dialog->getPasswordBox()->setText("pw-9");
        dialog->getRepeatBox()->setText("pw-9");
        // A reply that is an account name and not a digit code means success.
        site.setReply(kBindPath, "me@x.y");
        return dialog;
    }
    bool tap(const engine::Node* node) {
        // The frame before lets a newly added node's touch registration take effect; the one after
        // lets the result of the tap settle. False means the tap did not go through.
        harness().stepFrames(1);
        const bool ok = harness().tapNode(node);
        harness().stepFrames(1);
        return ok;
    }
    BaseButton* button(engine::Node* dialog, int id) {
        for (engine::Node* n : dialog->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(n);
            // Requires a caption as well as the id, so an uncaptioned button that shares the id is
            // skipped. Only direct children are searched.
            if (b && b->getID() == id && b->getBtnName()) return b;
        }
        return nullptr;
    }
    // Taps, waits for the site's answer and for the busy lock to go (a game
    // command the answer sends waits for the link without one).
    std::vector<SiteRequest> submit(BaseButton* b, std::size_t requests = 1) {
        // Cleared first so that a later toasted() check speaks for this press and not an earlier
        // one.
        clearToasts();
        std::vector<SiteRequest> out;
        // A missed tap returns an empty list, which the callers' size checks turn into a failure.
        if (!tap(b)) return out;
        // taken() empties the site's list, so the requests are added up over the polls. With
        // requests = 0 the wait ends as soon as the link is unlocked; with 2 it covers a bind
        // followed by the account look-up.
        EXPECT_TRUE(stepUntil([&] {
            for (auto& r : site.taken()) out.push_back(r);
            return out.size() >= requests && link()->getLockedId() == -1;
        })) << "lock " << link()->getLockedId();
        harness().stepFrames(2);
        return out;
    }
    // The look-up toasts stay 5 s, then fade for 1.5 s.
    void waitToastsGone() { harness().step(7.0f); }
    // Reads the settings file straight from disk, so it shows the raw saved text and not what the
    // settings object would return.
    std::string fileText() {
        std::ifstream in(engine::UserDefault::getInstance()->getFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string stored(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key); }

    AccountSite_ site;
};

} // namespace

// Cancel must leave the stored account alone, while confirm clears it, posts the log-in message
// once and brings up a fresh server screen.
TEST_F(AccountDialogsTest, TheGuestResetClearsTheAccountAndRebuildsTheServerScreen) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey("uname", "张三");
    ASSERT_TRUE(AccountSite::writePassword("pwd", "pw-123"));
    // Saved to disk so that the reload after the reset has an old account to find if clearing was
    // not written out.
    defaults->flush();
    SelectServerLayer* before = servers();

    BaseButton* bar = recoverBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(tap(bar));
    auto* dialog = find<RecoverAccountNoticeLayer>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), loginBack());
    ASSERT_TRUE(tap(button(dialog, RecoverAccountNoticeLayer::kCancelId)));
    EXPECT_EQ(find<RecoverAccountNoticeLayer>(), nullptr);
    EXPECT_EQ(stored("uname"), "张三");

    // The same bar can be tapped again because cancelling leaves the server screen in place.
    ASSERT_TRUE(tap(bar));
    dialog = find<RecoverAccountNoticeLayer>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(button(dialog, RecoverAccountNoticeLayer::kConfirmId)));
    EXPECT_EQ(find<RecoverAccountNoticeLayer>(), nullptr);
    EXPECT_EQ(postCount(LoginBackLayer::kLoginSuccessMsg), 1);
    // Drops the copy in memory, so the reads below come from the file and prove that the reset was
    // saved.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(stored("uname"), "");
    EXPECT_EQ(stored("pwd"), "");

    // A new server screen, whose account row names nobody.
    ASSERT_TRUE(waitForList());
    // The list also showed before the reset, so the changed pointer is what tells a rebuilt screen
    // from the old one.
    EXPECT_NE(servers(), before);
    VariableLabelTTF* account = nullptr;
    for (engine::Node* n : testsupport::findAll(servers(), [](const engine::Node* n) {
             return dynamic_cast<const VariableLabelTTF*>(n) != nullptr;
         })) {
        auto* row = static_cast<VariableLabelTTF*>(n);
        // The account row is recognised by the text of its first label. The count is checked first
        // because a row may have no labels yet.
        if (row->getLabelCount() > 0 && row->getLabelByID(0)->getString() == "当前账号:") account = row;
    }
    ASSERT_NE(account, nullptr);
    // The caption alone: a logged-in name would be a second label.
    EXPECT_EQ(account->getLabelCount(), 1);
}

// Follows one open dialog through local refusals, error replies and finally a success. Each
// failure must leave it open, as the same button is pressed again.
TEST_F(AccountDialogsTest, LogInPostsTheFormReadsTheCodesAndKeepsTheAccountOnSuccess) {
    engine::UserDefault::getInstance()->setStringForKey("uname", "old@x.y");
    ASSERT_TRUE(AccountSite::writePassword("pwd", "old-pw"));
    auto* dialog = openFromServerScreen<LoginLayer>(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), loginBack());
    EXPECT_EQ(dialog->getMailBox()->getText(), "old@x.y");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "old-pw");
    EXPECT_TRUE(dialog->getPasswordBox()->isPassword());
    BaseButton* login = button(dialog, LoginLayer::kLoginId);

    // Empty boxes are refused here.
    dialog->getMailBox()->setText("");
    // Zero expected requests: the refusal has to come from the dialog itself, with nothing posted.
    EXPECT_TRUE(submit(login, 0).empty());
    EXPECT_TRUE(toasted("请输入邮箱"));
    waitToastsGone();
    dialog->getMailBox()->setText("me@x.y");
    dialog->getPasswordBox()->setText("");
    EXPECT_TRUE(submit(login, 0).empty());
    EXPECT_TRUE(toasted("请输入密码"));
    waitToastsGone();

    dialog->getPasswordBox()->setText("s3cret-pw");
    // Codes 2 and 5 have messages of their own; the unknown code 7 and a failed HTTP request both
    // end in the time-out message.
    struct Case {
        const char* reply;
        const char* toast;
    } cases[] = {{"2", "此帐号不存在，请重新输入"}, {"5", "您输入的帐号或密码有误，请重新输入"},
                 {"7", "网络超时"},                {"", "网络超时"},
                 {"<500>", "网络超时"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        site.setReply(kLoginPath, c.reply);
        auto sent = submit(login);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].fields, (Fields{{"uname", "me@x.y"}, {"pwd", "s3cret-pw"}}));
        EXPECT_TRUE(toasted(c.toast));
        EXPECT_EQ(find<LoginLayer>(), dialog);
        // A toast still showing would swallow the next tap, so the following case would never
        // post.
        waitToastsGone();
    }

    site.setReply(kLoginPath, "me@x.y");
    ASSERT_EQ(submit(login).size(), 1u);
    EXPECT_TRUE(toasted("登陆成功"));
    EXPECT_EQ(find<LoginLayer>(), nullptr);
    EXPECT_EQ(postCount(LoginBackLayer::kLoginSuccessMsg), 1);
    EXPECT_EQ(stored("uname"), "me@x.y");
    EXPECT_EQ(AccountSite::readPassword("pwd"), "s3cret-pw");
    // A success fills the first slot of the account list as well as the current account, and the
    // slot gives the password back readable.
    engine::Dictionary* slot = MoreAccountLayer::readUserAndPwd(0);
    EXPECT_EQ(slot->valueForKey("user"), "me@x.y");
    EXPECT_EQ(slot->valueForKey("pwd"), "s3cret-pw");
    // Never in the clear: neither in the stored file nor in the log.
    EXPECT_EQ(fileText().find("s3cret-pw"), std::string::npos);
    // The checks above show that the password can be read back, so this and the file check make
    // sure it is held there in another form.
    EXPECT_FALSE(harness().logContains("s3cret-pw"));
}

// Opens the account list under the mail box, picks a row, then deletes one, checking that boxes
// and slots stay in step.
TEST_F(AccountDialogsTest, TheDropDownFillsTheBoxesAndDeletesSlots) {
    // Written in this order, the two accounts become rows 0 and 1.
    MoreAccountLayer::writeUserAndPwd("a@x.y", "pa");
    MoreAccountLayer::writeUserAndPwd("b@x.y", "pb");
    auto* dialog = openFromServerScreen<LoginLayer>(1);
    ASSERT_NE(dialog, nullptr);
    BaseButton* more = nullptr;
    for (engine::Node* n : dialog->getChildren()) {
        auto* b = dynamic_cast<BaseButton*>(n);
        // The arrow is found by its picture among the dialog's direct children.
        if (b && b->getImageName() == "0014_0101.png") more = b;
    }
    ASSERT_NE(more, nullptr);
    // Remembered because the open list moves the password box up past y = 480; picking a row has
    // to bring it back to exactly this height.
    const float passwordY = dialog->getPasswordBox()->getPositionY();

    ASSERT_TRUE(tap(more));
    MoreAccountLayer* list = dialog->getDropDown();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRows()->getChildrenCount(), 2u);
    EXPECT_GT(dialog->getPasswordBox()->getPositionY(), 480);
    ASSERT_TRUE(tap(list->getRows()->getChildren()[1]));
    EXPECT_EQ(dialog->getMailBox()->getText(), "b@x.y");
    EXPECT_EQ(dialog->getPasswordBox()->getText(), "pb");
    EXPECT_EQ(dialog->getDropDown(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getPasswordBox()->getPositionY(), passwordY);

    ASSERT_TRUE(tap(more));
    list = dialog->getDropDown();
    ASSERT_NE(list, nullptr);
    auto* first = static_cast<MoreAccountBar*>(list->getRows()->getChildren()[0]);
    ASSERT_TRUE(tap(first->getDeleteButton()));
    ASSERT_EQ(list->getRows()->getChildrenCount(), 1u);
    // Deleting the first slot moves the second one down, so no gap is left at index 0.
    EXPECT_EQ(MoreAccountLayer::readUserAndPwd(0)->valueForKey("user"), "b@x.y");
    // With the list open, the same arrow closes it.
    ASSERT_TRUE(tap(more));
    EXPECT_EQ(dialog->getDropDown(), nullptr);
}

// Walks registration from a local refusal through two error replies to a success that opens the
// log-in dialog.
TEST_F(AccountDialogsTest, RegistrationKeepsTheSitesNameAndHandsBackToLogIn) {
    auto* dialog = openFromServerScreen<RegisterLayer>(4);
    ASSERT_NE(dialog, nullptr);
    BaseButton* reg = button(dialog, RegisterLayer::kRegisterId);
    dialog->getMailBox()->setText("new@x.y");
    dialog->getPasswordBox()->setText("pw-1");
    // The repeat box has not been filled yet, so the form is refused before anything is posted.
    EXPECT_TRUE(submit(reg, 0).empty());
    EXPECT_TRUE(toasted("请输入邮箱或者密码"));
    waitToastsGone();

    dialog->getRepeatBox()->setText("pw-2");
    // Differing passwords are not caught by the dialog: both are posted, and the site's code 6
    // brings the message.
    site.setReply(kRegisterPath, "6");
    auto sent = submit(reg);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields, (Fields{{"uname", "new@x.y"},
                                      {"pwd", "pw-1"},
                                      {"repwd", "pw-2"},
                                      {"from", "bs_ios"},
                                      {"gameid", "1005"}}));
    EXPECT_TRUE(toasted("您两次输入的密码不一致，请重新输入"));
    waitToastsGone();
    // Not every text that is no known code counts as a name: this one ends in the network message
    // and the dialog stays usable.
    site.setReply(kRegisterPath, "x");
    submit(reg);
    EXPECT_TRUE(toasted("网络延时，请稍后重试。"));
    waitToastsGone();

    dialog->getRepeatBox()->setText("pw-1");
    // The site answers with other capitals than were typed. Its spelling is what gets stored and
    // what fills the log-in dialog.
    site.setReply(kRegisterPath, "New@X.y");
    ASSERT_EQ(submit(reg).size(), 1u);
    EXPECT_TRUE(toasted("注册成功"));
    EXPECT_EQ(find<RegisterLayer>(), nullptr);
    EXPECT_EQ(stored("uname"), "New@X.y");
    EXPECT_EQ(AccountSite::readPassword("pwd"), "pw-1");
    auto* next = find<LoginLayer>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getParent(), loginBack());
    EXPECT_EQ(next->getMailBox()->getText(), "New@X.y");
}

// Covers three replies in one dialog: a name already taken, a bound device whose look-up is
// refused, and one whose look-up names the account.
TEST_F(AccountDialogsTest, BindingMakesADeviceIdAndABoundDeviceLooksUpItsAccount) {
    engine::UserDefault::getInstance()->setStringForKey("DefaultUserID", "");
    auto* dialog = openFromServerScreen<BindLayer>(3);
    ASSERT_NE(dialog, nullptr);
    BaseButton* bind = button(dialog, BindLayer::kBindId);
    dialog->getMailBox()->setText("me@x.y");
    dialog->getPasswordBox()->setText("pw-9");
    dialog->getRepeatBox()->setText("pw-9");

    site.setReply(kBindPath, "3");
    auto sent = submit(bind);
    ASSERT_EQ(sent.size(), 1u);
    // Read back after the first post because the id is generated on the device. The expected forms
    // then use the real value, and the checks below hold its shape to at least 13 digits.
    const std::string device = stored("DefaultUserID");
    EXPECT_GE(device.size(), 13u);
    EXPECT_EQ(device.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(sent[0].fields, (Fields{{"uname", "me@x.y"},
                                      {"sysuname", device},
                                      {"pwd", "pw-9"},
                                      {"repwd", "pw-9"},
                                      {"has", "0"},
                                      {"from", "bs_ios"},
                                      {"gameid", "1005"}}));
    EXPECT_TRUE(toasted("您输入的账号已存在，请重新输入"));
    waitToastsGone();

    // Bound already: the main host names the account, or refuses.
    site.setReply(kBindPath, "7");
    site.setReply(kLookupPath, "2");
    // Code 7 makes the dialog post a second time by itself, so one press has to yield two
    // requests.
    sent = submit(bind, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].path, kLookupPath);
    // The look-up sends the device id alone, and it must be the same id the bind form carried.
    EXPECT_EQ(sent[1].fields, (Fields{{"sysuname", device}}));
    EXPECT_TRUE(toasted("你的设备已跟其他Keld账号绑定过了，不能再次绑定，请联系客服"));
    EXPECT_EQ(find<BindLayer>(), dialog);
    waitToastsGone();

    site.setReply(kLookupPath, "bound@x.y");
    // Other commands may already be waiting, so the test compares the queue's growth and not its
    // absolute length.
    const std::size_t queued = link()->getSendQueueLength();
    ASSERT_EQ(submit(bind, 2).size(), 2u);
    EXPECT_TRUE(toasted("你的设备已跟其他Keld账号绑定过了，Keld账号为:bound@x.y,下次进入游戏将使用此账号登陆"));
    EXPECT_EQ(find<BindLayer>(), nullptr);
    // The looked-up name replaces the one typed in the dialog.
    EXPECT_EQ(stored("uname"), "bound@x.y");
    EXPECT_EQ(stored("pwd"), "");
    // 12001 waits for the game link.
    EXPECT_EQ(link()->getSendQueueLength(), queued + 1);
}

// The reward command cannot go out without a game link, and waiting for it must not leave the
// screen locked.
TEST_F(AccountDialogsTest, TheBindRewardSentWithoutAGameLinkLeavesTheScreenTouchable) {
    auto* dialog = filledBindDialog(false);
    ASSERT_NE(dialog, nullptr);
    const std::size_t queued = link()->getSendQueueLength();
    ASSERT_EQ(submit(button(dialog, BindLayer::kBindId)).size(), 1u);
    EXPECT_TRUE(toasted("绑定成功,下次进入游戏将使用你绑定的账号登陆"));
    // 12001 waits in the queue for the game link, without the busy lock.
    EXPECT_EQ(link()->getSendQueueLength(), queued + 1);
    EXPECT_EQ(link()->getLockedId(), -1);
    // A full minute passes so that a lock or cover appearing late would still be caught by the tap
    // that follows.
    harness().step(60.0f);
    ASSERT_TRUE(tap(recoverBar()));
    EXPECT_NE(find<RecoverAccountNoticeLayer>(), nullptr);  // the tap reached the screen
}

// Same form and same reply as the previous test; the settings flag alone changes the outcome.
TEST_F(AccountDialogsTest, ABindingFromTheSettingsEndsInTheLogInDialog) {
    auto* dialog = filledBindDialog(true);
    ASSERT_NE(dialog, nullptr);
    const std::size_t queued = link()->getSendQueueLength();
    ASSERT_EQ(submit(button(dialog, BindLayer::kBindId)).size(), 1u);
    EXPECT_TRUE(toasted("绑定成功"));
    // No reward command on this path, so the queue must not have grown.
    EXPECT_EQ(link()->getSendQueueLength(), queued);
    EXPECT_EQ(stored("uname"), "me@x.y");
    EXPECT_EQ(AccountSite::readPassword("pwd"), "pw-9");
    EXPECT_NE(find<LoginLayer>(), nullptr);
}

// Switching closing off has to remove the button and also disarm its handler.
TEST_F(AccountDialogsTest, ABindDialogThatCannotBeClosedHasNoCloseButton) {
    auto* dialog = openFromServerScreen<BindLayer>(3);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getCloseButton(), nullptr);
    dialog->setIsClose(false);
    EXPECT_EQ(dialog->getCloseButton(), nullptr);
    // Calls the handler directly, as there is no button left to tap. The dialog must stay open
    // even so.
    dialog->pressExitBtn(nullptr, 0);
    EXPECT_EQ(find<BindLayer>(), dialog);
}
