#pragma once
// One HTTP request for HttpClient. The request keeps its callback target
// retained for as long as the request lives; the client keeps the request
// from send() until the response has been delivered, so a target cannot
// disappear while its reply is on the way.

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// Response callback: (the client, the response). The response is valid for
// the duration of the call; retain it to keep it longer.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    // Autoreleased; `new HttpRequest()` gives a request that the caller releases.
    static HttpRequest* create();
    HttpRequest() = default;
    ~HttpRequest() override;

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }

    // The body of a POST (bytes, copied); ignored for GET.
    void setRequestData(const char* data, std::size_t length);
    const std::vector<char>& getRequestData() const { return m_data; }
    std::size_t getRequestDataSize() const { return m_data.size(); }

    // Extra header lines, each "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }

    // The target is retained until the request is destroyed or the callback
    // is replaced. A null target or selector means nobody is called.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    Ref* getTarget() const { return m_target; }
    SEL_HttpResponse getSelector() const { return m_selector; }

    // Not owned; handed back untouched with the response.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_url;
    Type m_type = Type::GET;
    std::vector<char> m_data;
    std::vector<std::string> m_headers;
    std::string m_tag;
    Ref* m_target = nullptr;
    SEL_HttpResponse m_selector = nullptr;
    void* m_userData = nullptr;
};

} // namespace engine

#define httpresponse_selector(_S) static_cast<engine::SEL_HttpResponse>(&_S)
