/*
 * Holds a reference to its request from construction until destruction.
 */
#include "engine/net/HttpResponse.h"

#include "engine/net/HttpRequest.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) { safeRetain(m_request); }

HttpResponse::~HttpResponse() { safeRelease(m_request); }

} // namespace engine
