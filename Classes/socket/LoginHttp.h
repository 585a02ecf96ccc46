#pragma once
// Form posts to the web services of the login phase. The reply comes back
// later, on the rendering thread, to a target's member function taking
// (engine::HttpClient*, engine::HttpResponse*) - the one HTTP callback type
// of the code base (engine::SEL_HttpResponse, httpresponse_selector). The
// target is retained until its reply has been delivered.

#include <string>

#include <json/json.h>

#include "engine/net/HttpRequest.h"

namespace engine {
class Dictionary;
class HttpResponse;
}

class LoginHttp {
public:
    // Whole-request time-out set on the client by every post.
    static constexpr int kTimeoutSeconds = 15;

    // Posts fields (text keys to text values, form-encoded in the
    // dictionary's order; null: an empty body) to url. A dictionary without
    // keys sends nothing: it only releases the login lock, and the callback
    // is never called.
    static void RegisterHttpMsg(engine::Ref* target, engine::SEL_HttpResponse callback, const std::string& url,
                                engine::Dictionary* fields);

    // The body as text; "" for a null or failed response.
    static std::string translateDataToSrting(engine::HttpResponse* response);
    // The body parsed as JSON (comments allowed); a null value for a null or
    // failed response or a body that does not parse.
    static Json::Value translateDataToJson(engine::HttpResponse* response);

    // The busy lock with the spinner shown at once, and its release.
    static void lockMsg(int id);
    static void unlockMsg(int id);

private:
    // The form body of fields: key=value pairs joined by "&", both percent-
    // encoded as for application/x-www-form-urlencoded.
    static std::string encodeForm(engine::Dictionary* fields);
};
