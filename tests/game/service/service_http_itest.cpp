// The customer-service transfers against a fake site with parsers of its
// own: form bodies, replies, multipart uploads and picture downloads.
#include "game/service/ServiceTestSupport.h"

#include <fstream>
#include <sstream>

#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"

namespace servicetest {
namespace {

using testsupport::FakeServiceSite;
using testsupport::ServiceRequest;

// Takes the replies of form posts and uploads as the pages do.
class Page : public engine::Node {
public:
    // The page comes back autoreleased, so the caller has to hold a reference if it is to outlive
    // the pool's next drain.
    static Page* create() {
        auto* p = new Page();
        p->init();
        p->autorelease();
        return p;
    }
    // Service::readReply sorts the reply and fills last. Each call adds exactly one kind, so the
    // length of kinds serves the tests as their count of answered requests.
    void onReply(engine::HttpClient*, engine::HttpResponse* response) {
        kinds.push_back(Service::readReply(this, response, last));
    }
    // A null object fails the cast just as a wrong type does, and both are noted as "<not a
    // text>", so a comparison fails with a readable value and nothing is dereferenced. Text and
    // event are pushed together and share an index.
    void onText(engine::Ref* text, unsigned int event) {
        auto* s = dynamic_cast<engine::String*>(text);
        texts.push_back(s ? s->getString() : "<not a text>");
        events.push_back(event);
    }
    void onNotice(engine::Ref* object) {
        auto* s = dynamic_cast<engine::String*>(object);
        notices.push_back(s ? s->getString() : "<not a text>");
    }
    std::vector<Service::Reply> kinds;
    // Shared by all replies, so it has to be read before the next request is answered.
    Json::Value last;
    std::vector<std::string> texts;
    std::vector<unsigned int> events;
    std::vector<std::string> notices;
};

// Binary mode keeps every byte as stored. A file that can't be opened reads as an empty string,
// which never equals the picture bytes the tests expect.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ServiceHttpTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        startSite();
        // keep holds the page for the whole test; one test takes it off the scene and still
        // expects its callback. Adding it as a child matters as much, since a page off the scene
        // gets PageGone in place of its reply.
        page = keep(Page::create());
        SocketDataAndLoad::Instance()->addChild(page);
    }
    // Posts the form to the route and waits for the page to hear back.
    Service::Reply post(const std::string& route, engine::Dictionary* form) {
        // The count is taken before the request goes out, and the wait is for one more than that.
        // With two replies already noted it ends at the third, so an old reply can't pass for the
        // new one.
        const std::size_t before = page->kinds.size();
        Service::RegisterHttpMsg(page, httpresponse_selector(Page::onReply), site.baseUrl() + route + "?", form);
        EXPECT_TRUE(pumpUntil([&] { return page->kinds.size() > before; }));
        // The EXPECT reports a timeout but does not stop the call, so the empty list is handled
        // here to keep back() from being used on it.
        return page->kinds.empty() ? Service::Reply::PageGone : page->kinds.back();
    }
    std::string downloadPath() const {
        return engine::FileUtils::getInstance()->getWritablePath() + Service::kDownloadFile;
    }
    // Has to be called before the transfer it watches: a notice goes only to those already
    // registered when it is posted.
    void observe(const char* name) {
        engine::NotificationCenter::getInstance()->addObserver(page, callfuncO_selector(Page::onNotice), name);
    }

    Page* page = nullptr;
};

// Service::form puts playerId ahead of the pairs it is given, which is why the site sees four
// fields for three. A null form gets no such pair and posts an empty body.
TEST_F(ServiceHttpTest, FormsArriveAsTheirValuesInTheirOrderAndLockUntilTheReply) {
    EXPECT_EQ(post("faq/faqSearch", Service::form({{"page", "1"}, {"keywords", "a&b=c%25 d+中"}, {"title", "t=1&"}})),
              Service::Reply::Ok);
    ServiceRequest r = site.requests("faq/faqSearch").at(0);
    EXPECT_TRUE(r.parsed) << r.contentType;
    // The site's own parser has to arrive at the text as written: "%25" stays three characters and
    // must not be decoded a second time into "%".
    EXPECT_EQ(r.fields, (std::vector<std::pair<std::string, std::string>>{
                            {"playerId", "1024"}, {"page", "1"}, {"keywords", "a&b=c%25 d+中"}, {"title", "t=1&"}}));
    // Three pairs joined by "&": two more in the raw body come only from the values, encoded.
    EXPECT_EQ(std::count(r.body.begin(), r.body.end(), '&'), 3);
    // Within the value "&" becomes %26, "=" %3D, "%" %25 and "+" %2B, while the blank becomes "+".
    // The Chinese character goes out as its three UTF-8 bytes.
    EXPECT_NE(r.body.find("keywords=a%26b%3Dc%2525+d%2B%E4%B8%AD&"), std::string::npos) << r.body;
    EXPECT_FALSE(formLocked());
    // What the player wrote appears by its length only.
    EXPECT_TRUE(harness().logContains("faq/faqSearch?playerId=1024&page=1&keywords=<14>&title=<4>"));
    EXPECT_FALSE(harness().logContains("a&b=c"));

    // An empty form still posts, with an empty body.
    EXPECT_EQ(post("faq/faqCategoryList", nullptr), Service::Reply::Ok);
    EXPECT_EQ(site.requests("faq/faqCategoryList").at(0).body, "");

    // The lock is taken with the spinner and held until the reply.
    Service::RegisterHttpMsg(page, httpresponse_selector(Page::onReply), site.baseUrl() + "faq/faqDetail?",
                             Service::form({{"id", "7"}}));
    // Sent without the post helper, because that one waits for the reply, and the lock has to be
    // seen while the request is still open.
    EXPECT_TRUE(formLocked());
    EXPECT_TRUE(pumpUntil([&] { return page->kinds.size() == 3; }));
    EXPECT_FALSE(formLocked());
}

TEST_F(ServiceHttpTest, RepliesAreReadByTheirR) {
    struct Case {
        const char* what;
        FakeServiceSite::Mode mode;
        const char* body;
        Service::Reply kind;
        const char* text;  // what a page with the fallback "失败" shows
    };
    // An object with r as 1 or "1" is Ok, and the objects with another r or none are Refused. An
    // array, a body that isn't JSON, an error status or a broken transfer is Unusable. The
    // fallback text covers a missing info as well as one that is not a string.
    const Case cases[] = {
        {"r 1", FakeServiceSite::Mode::Ok, R"({"r": 1, "m": {"list": []}})", Service::Reply::Ok, ""},
        {"r \"1\"", FakeServiceSite::Mode::Ok, R"({"r": "1"})", Service::Reply::Ok, ""},
        {"r 0 with info", FakeServiceSite::Mode::Ok, R"({"r": 0, "info": "工单不存在"})", Service::Reply::Refused,
         "工单不存在"},
        {"no r", FakeServiceSite::Mode::Ok, R"({"info": "没有r"})", Service::Reply::Refused, "没有r"},
        {"no r and no info", FakeServiceSite::Mode::Ok, R"({"m": 1})", Service::Reply::Refused, "失败"},
        {"info not a text", FakeServiceSite::Mode::Ok, R"({"r": 2, "info": [1]})", Service::Reply::Refused, "失败"},
        {"not an object", FakeServiceSite::Mode::Ok, R"([{"r": 1}])", Service::Reply::Unusable, ""},
        {"not JSON", FakeServiceSite::Mode::NotJson, "", Service::Reply::Unusable, ""},
        {"500", FakeServiceSite::Mode::ServerError, "", Service::Reply::Unusable, ""},
        {"closed mid-reply", FakeServiceSite::Mode::Close, "", Service::Reply::Unusable, ""},
    };
    for (const Case& c : cases) {
        // The site keeps its mode and reply between requests, so both are set afresh for every
        // case.
        site.setMode("question/orderList", c.mode);
        site.setReply("question/orderList", c.body);
        EXPECT_EQ(post("question/orderList", Service::form()), c.kind) << c.what;
        // Only a refusal has a text to show; for the other kinds the table's text is left empty
        // and not compared.
        if (c.kind == Service::Reply::Refused) {
            EXPECT_EQ(Service::failureText(page->last, "失败"), c.text) << c.what;
        }
        EXPECT_FALSE(formLocked()) << c.what;
    }

    // Nobody listening: the page hears of it and the lock goes.
    engine::UserDefault::getInstance()->setStringForKey("url", "http://127.0.0.1:" +
                                                                   std::to_string(testsupport::HttpTestServer::unusedPort()) +
                                                                   "/");
    // siteAddress builds on the stored "url", which now names a port where nobody listens.
    // site.baseUrl() does not change with it, so the last request below still reaches the fake
    // site.
    Service::RegisterHttpMsg(page, httpresponse_selector(Page::onReply), Service::siteAddress("faq/faqDetail?"),
                             Service::form());
    // The ten cases have left ten kinds behind, so this reply is the eleventh and the one after
    // the removal the twelfth.
    ASSERT_TRUE(pumpUntil([&] { return page->kinds.size() == std::size(cases) + 1; }));
    EXPECT_EQ(page->kinds.back(), Service::Reply::Unusable);

    // A reply to a page no longer on the scene only unlocks.
    site.setMode("question/orderList", FakeServiceSite::Mode::Ok);
    page->removeFromParentAndCleanup(true);
    Service::RegisterHttpMsg(page, httpresponse_selector(Page::onReply), site.baseUrl() + "question/orderList?",
                             Service::form());
    ASSERT_TRUE(pumpUntil([&] { return page->kinds.size() == std::size(cases) + 2; }));
    // The callback still runs, since the fixture keeps the page alive; it is being off the scene
    // that turns a good reply into PageGone.
    EXPECT_EQ(page->kinds.back(), Service::Reply::PageGone);
    EXPECT_FALSE(formLocked());
}

TEST_F(ServiceHttpTest, UploadsSendTheFormAndTheFileAsMultipart) {
    observe(Service::kUploadedMsg);
    site.setReply("question/saveQuestion", R"({"r": 1, "info": "ok"})");
    // The length 5 is given because the literal holds a zero byte, where a plain C string would
    // end. The line break and two dashes look like the start of a multipart boundary, so the file
    // survives only if nothing cuts it there.
    const std::string picture = pngBytes(8, 8) + std::string("\0\r\n--", 5);
    const std::string path = harness().writablePath() + "shot.jpg";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeToFile(path, picture));

    // Multipart values travel without form encoding, so "&", "=" and "%" must arrive just as they
    // stand.
    Service::uploadFile(site.baseUrl() + "question/saveQuestion?",
                        Service::form({{"title", "标题&="}, {"content", "100%"}}), path, false, page,
                        event_selector(Page::onText));
    // An empty path still makes a multipart request, only without a file part.
    Service::uploadFile(site.baseUrl() + "question/saveQuestion?", Service::form({{"title", "t"}}), "", false, page,
                        event_selector(Page::onText));

    // Nothing is pumped before this line: uploadFile returns when the transfer is over and its
    // callback has run.
    const auto sent = site.requests("question/saveQuestion");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].multipart && sent[0].parsed) << sent[0].body;
    EXPECT_EQ(sent[0].keys(), (std::vector<std::string>{"playerId", "title", "content"}));
    EXPECT_EQ(sent[0].field("title"), "标题&=");
    EXPECT_EQ(sent[0].field("content"), "100%");
    ASSERT_TRUE(sent[0].file.has_value());
    EXPECT_EQ(*sent[0].file, picture);
    EXPECT_TRUE(sent[1].multipart && sent[1].parsed);
    EXPECT_FALSE(sent[1].file.has_value());
    EXPECT_EQ(page->texts, (std::vector<std::string>{R"({"r": 1, "info": "ok"})", R"({"r": 1, "info": "ok"})"}));
    EXPECT_EQ(page->events, (std::vector<unsigned int>{32, 32}));
    // The notice carries the same reply text as the callback, in the same order.
    EXPECT_EQ(page->notices, page->texts);

    // A failed transfer or status gives an empty reply, still told.
    site.setMode("question/saveQuestion", FakeServiceSite::Mode::ServerError);
    Service::uploadFile(site.baseUrl() + "question/saveQuestion?", nullptr, path, false, page,
                        event_selector(Page::onText));
    Service::uploadFile("http://127.0.0.1:" + std::to_string(testsupport::HttpTestServer::unusedPort()) + "/x?",
                        nullptr, path, false, page, event_selector(Page::onText));
    Service::uploadFile(site.baseUrl() + "question/saveQuestion?", nullptr, path + ".missing", false, page,
                        event_selector(Page::onText));
    // Two replies from before and three failures make five: an error status, a port nobody listens
    // on, and a local file that does not exist.
    ASSERT_EQ(page->texts.size(), 5u);
    EXPECT_EQ(page->texts[2], "");
    EXPECT_EQ(page->texts[3], "");
    EXPECT_EQ(page->texts[4], "");
    // No address: nothing at all.
    Service::uploadFile("", nullptr, path, false, page, event_selector(Page::onText));
    EXPECT_EQ(page->texts.size(), 5u);
}

// One good download puts a known picture in place, then seven bad ones are tried against it. None
// of them may touch the file or post a notice.
TEST_F(ServiceHttpTest, OnlyAWholePictureReplacesTmpfileAndIsAnnounced) {
    observe(Service::kDownloadedMsg);
    const std::string png = pngBytes();
    FakeServiceSite::Picture good;
    good.body = png;
    site.setPicture("t/ok.png", good);
    Service::downLoadFileByUrl(Service::pictureUrl("t/ok.png"), false, page, event_selector(Page::onText));
    // Listeners are handed the path of the written file, not the address it came from.
    EXPECT_EQ(page->notices, std::vector<std::string>{downloadPath()});
    EXPECT_EQ(page->texts, std::vector<std::string>{downloadPath()});
    EXPECT_EQ(readFile(downloadPath()), png);

    FakeServiceSite::Picture html;
    html.body = "<html>login first</html>";
    html.contentType = "text/html";
    // Copied from the good picture with only the status changed, so nothing but the status can be
    // the reason for turning it down. The oversized one likewise starts with a whole PNG.
    FakeServiceSite::Picture error = good;
    error.status = 500;
    FakeServiceSite::Picture big;
    big.body = png + std::string(Service::kMaxPictureBytes, 'x');
    FakeServiceSite::Picture empty;
    empty.body = "";
    FakeServiceSite::Picture moved;
    moved.status = 302;
    // The target is a picture that would be accepted, so following the redirect would show as a
    // second notice.
    moved.redirect = site.pictureBase() + "t/ok.png";
    site.setPicture("t/html.png", html);
    site.setPicture("t/500.png", error);
    site.setPicture("t/big.png", big);
    site.setPicture("t/empty.png", empty);
    site.setPicture("t/moved.png", moved);
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(testsupport::HttpTestServer::unusedPort()) + "/pictures/t/ok.png";
    for (const std::string& url : {Service::pictureUrl("t/missing.png"), Service::pictureUrl("t/html.png"),
                                   Service::pictureUrl("t/500.png"), Service::pictureUrl("t/big.png"),
                                   Service::pictureUrl("t/empty.png"), Service::pictureUrl("t/moved.png"), refused}) {
        // Without this wait the toast of the previous address would satisfy the check for the next
        // one.
        waitToastsGone();
        Service::downLoadFileByUrl(url, false, page, event_selector(Page::onText));
        EXPECT_EQ(page->notices.size(), 1u) << url;
        EXPECT_EQ(readFile(downloadPath()), png) << url;
        EXPECT_TRUE(hasToast("获取信息失败！")) << url;
    }
    // The redirect was not followed.
    const auto asked = site.pictureRequests();
    // The single request is the good download at the start; a followed redirect would make it two.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "t/ok.png"), 1);
}

} // namespace
} // namespace servicetest
