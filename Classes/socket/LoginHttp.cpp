/*
 * Sends login requests as form-encoded POSTs and turns their responses into text or JSON.
 * RegisterHttpMsg encodes the fields and queues the request; the caller's callback later receives
 * the response and can pass it to one of the translate methods. The lock methods forward to the
 * connection's busy lock.
 */
#include "socket/LoginHttp.h"

#include "base/JsonRead.h"
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "socket/SocketDataAndLoad.h"

namespace {

void appendEncoded(std::string& out, const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 0x7F, so the table index is
    // valid. "a b&" becomes "a+b%26", and the byte 0xE4 becomes "%E4".
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '*';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
}

} // namespace

std::string LoginHttp::encodeForm(engine::Dictionary* fields) {
    std::string body;
    if (!fields) return body;
    for (const auto& entry : fields->entries()) {
        if (!body.empty()) body += '&';
        appendEncoded(body, entry.first);
        body += '=';
        auto* value = dynamic_cast<engine::String*>(entry.second);
        // A value that is not a text object still sends its key, as "key=".
        if (value) appendEncoded(body, value->getString());
    }
    return body;
}

void LoginHttp::RegisterHttpMsg(engine::Ref* target, engine::SEL_HttpResponse callback, const std::string& url,
                                engine::Dictionary* fields) {
    // An empty dictionary sends nothing and frees the login lock, as no response will arrive to do
    // so; null fields go on and post an empty body.
    if (fields && fields->count() == 0) {
        unlockMsg(SocketDataAndLoad::kLoginLockId);
        return;
    }
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setResponseCallback(target, callback);

    const std::string body = encodeForm(fields);
    // The body carries account data: only the address is logged.
    engine::log("---***( URL:%s%s )***---", url.c_str(), "");
    request->setRequestData(body.data(), body.size());

    // Before the hand-over: the worker may start the request at once, and
    // it must not run on the client's longer default.
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForRead(kTimeoutSeconds);
    client->send(request);
    // Gives up the reference that came with new; the request must not be used here after this.
    request->release();
    engine::log("---------------55555555");
}

std::string LoginHttp::translateDataToSrting(engine::HttpResponse* response) {
    // A failed request and a successful one with an empty body both give empty text, so a caller
    // cannot tell them apart from the result.
    if (!response || !response->isSucceed()) return std::string();
    return response->getResponseDataString();
}

Json::Value LoginHttp::translateDataToJson(engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) return Json::Value();
    const std::vector<char>& data = response->getResponseData();
    if (data.empty()) return Json::Value();
    Json::Value value;
    const bool ok = jsonParse(std::string_view(data.data(), data.size()), value);
    // A failed parse gives a null value, so whatever the parser had filled in by then never
    // reaches the caller.
    return ok ? value : Json::Value();
}

void LoginHttp::lockMsg(int id) { SocketDataAndLoad::lockMsg(id, true); }

void LoginHttp::unlockMsg(int id) { SocketDataAndLoad::unlockMsg(id); }
