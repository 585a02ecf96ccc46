// Arbitrary bytes as the customer-service site's reply to each path, read
// by the page that asked; every "image" entry of a ticket goes through the
// picture-path check, and an accepted path keeps the rule.
//
// Input: byte 0 picks the path (mod 10) and, with bit 7, a failed response;
// the rest is the reply body. The raw body also goes through the check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "service/Service.h"
#include "service/ServiceAgainSubmitQLayer.h"
#include "service/ServiceFAQ.h"
#include "service/ServiceFAQListBar.h"
#include "service/ServiceQuestionLayer.h"
#include "service/ServiceReadQuetionLayer.h"
#include "service/ServiceSubmitFAQ.h"

namespace {

// Ends in a slash, so an accepted path can be appended to it; checkPicture demands that every
// address made starts with exactly this text.
const std::string kBase = "http://pictures.example/service/";

// Aborts instead of using assert, so a broken rule still stops the run in a build with NDEBUG.
void check(bool ok) {
    if (!ok) std::abort();
}

// ASCII only and independent of the locale: a byte of 0x80 or above is never a letter here.
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The rule, written again: what an accepted path may not hold, and what
// the address made of it may hold.
void checkPicture(const std::string& path) {
    const std::string url = Service::pictureUrl(kBase, path);
    // An empty address means the path was refused, and a refused path has no further rule to keep.
    if (url.empty()) return;
    check(!path.empty() && path[0] != '/');
    check(path.find("..") == std::string::npos);
    // Bytes from 0x80 up are let through here; the loop over the address below then demands that
    // they no longer appear raw.
    for (unsigned char c : path) check(c >= 0x20 && c != 0x7f && c != '\\' && c != '@');
    const std::size_t colon = path.find(':');
    // A colon is refused only where the text before it could be a URL scheme. "http:x" has its
    // colon at 4 and four scheme characters before it, so accepting it aborts. "a b:c" passes
    // because of the space, and "1a:b" because a scheme must start with a letter.
    if (colon != std::string::npos && isLetter(static_cast<unsigned char>(path[0]))) {
        bool schemeChars = true;
        for (std::size_t i = 0; i < colon; ++i) {
            const unsigned char c = static_cast<unsigned char>(path[i]);
            schemeChars = schemeChars && (isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
        }
        check(!schemeChars);
    }
    check(url.compare(0, kBase.size(), kBase) == 0);
    // Starts behind the base, whose own colon is not in the permitted set. With '?' and '#' also
    // outside that set, a path cannot open a query or a fragment.
    for (std::size_t i = kBase.size(); i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        check(isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
              c == '%');
    }
}

// A failed response carries the body too, so the pages' failure branches also run with arbitrary
// bytes behind them. The result is autoreleased: callers pass it straight to a callback and the
// drain at the end of the input frees it.
engine::HttpResponse* response(bool ok, const std::string& body) {
    auto* request = new engine::HttpRequest();
    auto* r = new engine::HttpResponse(request);
    request->release();
    r->setSucceed(ok);
    r->setResponseCode(ok ? 200 : 500);
    r->setResponseData(std::vector<char>(body.begin(), body.end()));
    r->autorelease();
    return r;
}

// Every value is a string, numbers included; only the type differs between callers.
engine::Dictionary* ticket(const char* type) {
    engine::Dictionary* t = engine::Dictionary::create();
    t->setObject(engine::String::create("12"), "id");
    t->setObject(engine::String::create(type), "type");
    t->setObject(engine::String::create("0"), "ev");
    t->setObject(engine::String::create("3"), "status");
    return t;
}

bool setUp() {
    engine::Log::setSink([](const std::string&) {});
    engine::FontBackend::setCurrent(std::make_shared<engine::FixedMetricFontBackend>());
    engine::PlaceholderFactory::setEnabled(true);
    char folder[] = "/tmp/fuzz-service-XXXXXX";
    // mkdtemp writes the final name into the array, which is why it is not a string literal. If it
    // fails, the writable path stays as it was.
    if (mkdtemp(folder)) engine::FileUtils::getInstance()->setWritablePath(folder);
    engine::GLView* view = engine::GLView::sharedView();
    view->setFrameSize(640, 960);
    engine::Director* d = engine::Director::getInstance();
    d->setOpenGLView(view);
    d->setContentScaleFactor(2);
    // The 640x960 frame is twice this 320x480 design size on both axes, matching the content scale
    // factor of 2.
    view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    d->runWithScene(engine::Scene::create());
    GlobalData::setUserId(1024);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs for the first input only; later inputs share the same director and scene, so each one
    // has to clear the scene before it returns.
    static bool ready = setUp();
    (void)ready;
    if (size == 0) return 0;
    const bool ok = (data[0] & 0x80) == 0;
    // For example 0x8d: bit 7 is set, so the response fails, and 0x0d is 13, which gives path 3,
    // the FAQ search.
    const int path = (data[0] & 0x7f) % 10;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    checkPicture(body);

    engine::Node* page = nullptr;
    switch (path) {
    case 0:
    case 1:
    case 2:
    case 3: {
        ServiceFAQ* faq = ServiceFAQ::create();
        page = faq;
        scene->addChild(faq);
        engine::Array* one = engine::Array::create();
        engine::Dictionary* category = engine::Dictionary::create();
        category->setObject(engine::String::create("1"), "Id");
        category->setObject(engine::String::create("c"), "name");
        one->addObject(category);
        // One category is shown before any reply arrives, because path 1 delivers its reply to bar
        // 0.
        faq->showFAQ(one);
        if (path == 0) faq->getFAQCategoryListData(nullptr, response(ok, body));
        if (path == 1) faq->getBar(0)->getFAQDetailListData(nullptr, response(ok, body));
        if (path == 2) faq->getFAQDetailData(nullptr, response(ok, body));
        if (path == 3) faq->getFAQSearchData(nullptr, response(ok, body));
        break;
    }
    case 4:
    case 5: {
        ServiceQuestionLayer* list = ServiceQuestionLayer::create();
        page = list;
        scene->addChild(list);
        list->showMsg(kServiceQuestionAnswered);
        if (path == 4) list->getServeiceQuestionOrderListData(nullptr, response(ok, body));
        if (path == 5) list->getServeiceDeleteQuestionData(nullptr, response(ok, body));
        break;
    }
    case 6:
    case 7: {
        ServiceReadQuetionLayer* detail = ServiceReadQuetionLayer::create();
        page = detail;
        scene->addChild(detail);
        detail->showMsg(ticket(path == 6 ? "0" : "3"));
        if (path == 6) {
            detail->getServiceOrderDetailData(nullptr, response(ok, body));
            // Walks whatever entries the page holds after the reply, failed or not. Each must have
            // an "image" array, even an empty one, and each string in it goes through the same
            // check as the raw body.
            for (engine::Ref* e : *detail->getEntries()) {
                auto* pictures = static_cast<engine::Dictionary*>(e)->objectFor<engine::Array>("image");
                check(pictures != nullptr);
                for (engine::Ref* p : *pictures) checkPicture(static_cast<engine::String*>(p)->getString());
            }
        } else {
            detail->getServiceEvaluateQuestinData(nullptr, response(ok, body));
        }
        break;
    }
    case 8: {
        ServiceSubmitFAQ* form = ServiceSubmitFAQ::create();
        page = form;
        scene->addChild(form);
        // The upload callback takes a string and not a response, so a failed upload is played as
        // an empty string.
        form->uploadPicCallBack(engine::String::create(ok ? body : std::string()), Service::kEvent);
        break;
    }
    default: {
        ServiceAgainSubmitQLayer* form = ServiceAgainSubmitQLayer::create();
        page = form;
        scene->addChild(form);
        form->showQuestion(ticket("0"));
        form->uploadPicCallBack(engine::String::create(ok ? body : std::string()), Service::kEvent);
        break;
    }
    }
    if (page) page->removeFromParentAndCleanup(true);
    // Clears whatever else was put on the shared scene while the page was handling its reply, so
    // the next input starts with an empty one.
    scene->removeAllChildrenWithCleanup(true);
    // The pages' own requests went nowhere: forget them.
    engine::HttpClient::destroyInstance();
    // Comes last, once the scene has let go of its children: the responses, tickets and other
    // autoreleased objects of this input go here instead of piling up over the run.
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
