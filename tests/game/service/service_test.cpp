// What the customer-service pages share: picture addresses, dates, forms
// as they travel and as they are logged.
#include "service/Service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "base/GlobalData.h"
#include "engine/base/Values.h"

namespace {

// Checks the string helpers of Service: building picture addresses, formatting times, and turning
// form dictionaries into request bodies and log lines. The address helper gives an empty string
// for a path it refuses, so callers need no separate error value. Form dictionaries start with the
// player's id, taken from global state, and keep the order in which fields were given. Tests that
// change the time zone or the user id put them back before they end.
TEST(ServicePictures, OnlyRelativePathsBecomeAddressesUnderTheBase) {
    const std::string base = "http://pics.example/service/";
    struct Case {
        std::string path;
        std::string url;  // "" refused
    };
    // Percent signs are encoded too: "%2e%2e" becomes "%252e%252e", so decoding once gives back
    // the literal text and not "..". Non-ASCII text goes out as its UTF-8 bytes, so 中 becomes
    // %E4%B8%AD.
    const Case cases[] = {
        {"tickets/12-0.png", base + "tickets/12-0.png"},
        {"a b/中.png", base + "a%20b/%E4%B8%AD.png"},
        {"x.png?y=1#z", base + "x.png%3Fy%3D1%23z"},
        {"%2e%2e/up.png", base + "%252e%252e/up.png"},
        {"2c:3.png", base + "2c%3A3.png"},  // a digit first: no scheme
        {"c2:3.png", ""},
        {"", ""},
        {"/etc/passwd", ""},
        {"//evil.example/x.png", ""},
        {"http://evil.example/x.png", ""},
        {"javascript:alert(1)", ""},
        {"file:x.png", ""},
        {"user@evil.example/x.png", ""},
        {"..\\x.png", ""},
        {"a\\b.png", ""},
        {"../x.png", ""},
        {"a/../../x.png", ""},
        {"a/..", ""},
        {std::string("a\0b.png", 7), ""},
        {"a\nb.png", ""},
        {"a\x7f.png", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Service::pictureUrl(base, c.path), c.url) << c.path;
    // Without a base there is no address, even for a path that would pass.
    EXPECT_EQ(Service::pictureUrl("", "x.png"), "");
}

TEST(ServiceDates, AreLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(Service::formatTime(0), "1970-01-01 00:00");
    // The full time is 22:13:20; seconds are cut off, not rounded.
    EXPECT_EQ(Service::formatTime(1700000000), "2023-11-14 22:13");
    // POSIX zone strings count west of Greenwich as positive, so CST-8 lies eight hours east and
    // midnight UTC reads 08:00.
    setenv("TZ", "CST-8", 1);
    tzset();
    EXPECT_EQ(Service::formatTime(0), "1970-01-01 08:00");
    // An unset variable is restored as unset, since an empty TZ is not the same as none.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(ServiceForms, TravelEncodedAndAreLoggedWithoutWhatThePlayerWrote) {
    GlobalData::setUserId(1024);
    engine::Dictionary* form = Service::form({{"title", "账号 a&b"}, {"content", "pwd=secret"}, {"source", "2"}});
    // playerId was not passed in; it is put in front of the given fields.
    EXPECT_EQ(form->allKeys(), (std::vector<std::string>{"playerId", "title", "content", "source"}));
    EXPECT_EQ(Service::encodeForm(form),
              "playerId=1024&title=%E8%B4%A6%E5%8F%B7+a%26b&content=pwd%3Dsecret&source=2");
    // The numbers are UTF-8 bytes: 账号 takes 6, the space 1 and a&b 3, together 10. The source
    // field is logged as it is.
    EXPECT_EQ(Service::loggedForm(form), "playerId=1024&title=<10>&content=<10>&source=2");
    EXPECT_EQ(Service::encodeForm(nullptr), "");
    EXPECT_EQ(Service::encodeForm(engine::Dictionary::create()), "");
    GlobalData::setUserId(0);
    // The dictionary is autoreleased, so draining comes after its last use.
    engine::AutoreleasePool::getInstance()->drain();
}

} // namespace
