#pragma once
// The outcome of one HttpRequest, built on the rendering thread just before
// the callback runs.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpRequest;

class HttpResponse : public Ref {
public:
    // Retains the request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }

    // True only when the transfer completed with a 2xx status.
    bool isSucceed() const { return m_succeed; }
    // The HTTP status, 0 when no response arrived (refused, time-out, bad URL).
    long getResponseCode() const { return m_code; }
    // The body as received; empty when the transfer failed or was refused.
    const std::vector<char>& getResponseData() const { return m_data; }
    std::string getResponseDataString() const { return std::string(m_data.begin(), m_data.end()); }
    // Why the request failed; empty on success.
    const std::string& getErrorBuffer() const { return m_error; }

    void setSucceed(bool ok) { m_succeed = ok; }
    void setResponseCode(long code) { m_code = code; }
    void setResponseData(std::vector<char> data) { m_data = std::move(data); }
    void setErrorBuffer(const std::string& error) { m_error = error; }

private:
    HttpRequest* m_request;
    bool m_succeed = false;
    long m_code = 0;
    std::vector<char> m_data;
    std::string m_error;
};

} // namespace engine
