/*
 * Copies the request body in, and manages the reference on the callback target.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* r = new HttpRequest();
    r->autorelease();
    return r;
}

HttpRequest::~HttpRequest() { safeRelease(m_target); }

void HttpRequest::setRequestData(const char* data, std::size_t length) {
    // Null data with a nonzero length becomes an empty body.
    if (!data) length = 0;
    m_data.assign(data, data + length);
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    assignRetained(m_target, target);
    m_selector = selector;
}

} // namespace engine
